/*
 * Declares suites without a fixture: the group gets no fixture type and no hooks, and each row's
 * body is wrapped in a `FunctionCheck`, whose `run` leaves a failure or skip to `Steps`.
 */
#include <vesk/checks/suite.hpp>

#include <string>

#include <vesk/checks/param_suite.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

class FunctionCheck final : public DeclaredCheck {
 public:
  explicit FunctionCheck(Body<> body) : body_(std::move(body)) {}

  void run(Steps& steps) const override {
    steps.attempt([this] { body_(); });
  }

 private:
  Body<> body_;
};

}  // namespace

void declare_plain_suite(std::string_view name, std::initializer_list<CheckRow<>> rows) {
  const SuiteGroup& suite = declare_suite(name, nullptr, {}, suite_position(rows));
  for (const CheckRow<>& row : rows) {
    // The body is copied, as the elements of an initializer list are const.
    declare_check(std::make_unique<FunctionCheck>(row.body),
                  {&suite, &row.name, {}, &row.settings, {}, {}});
  }
}

// "a" and "b" give "a/b"; an empty prefix gives the name alone, without a slash.
std::string prefixed(std::string_view prefix, std::string_view name) {
  std::string text;
  if (!prefix.empty()) {
    text += prefix;
    text += '/';
  }
  text += name;
  return text;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
