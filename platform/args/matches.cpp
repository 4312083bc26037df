#include "args/matches.hpp"

#include <filesystem>
#include <string>

namespace vesk::args {

Matches::Matches(const Command& command) : command_(&command) {}
Matches::Matches(Matches&&) noexcept = default;
Matches& Matches::operator=(Matches&&) noexcept = default;
Matches::~Matches() = default;

std::optional<std::string_view> Matches::subcommand_name() const noexcept {
  if (!subcommand_) return std::nullopt;
  return subcommand_name_;
}

std::optional<SubcommandMatches> Matches::remove_subcommand() {
  if (!subcommand_) return std::nullopt;
  SubcommandMatches sub{subcommand_name_, std::move(*subcommand_)};
  subcommand_.reset();
  subcommand_name_ = {};
  return sub;
}

std::optional<std::uint32_t> Matches::index_of(std::string_view id) const noexcept {
  const auto args = command_->args();
  for (std::uint32_t i = 0; i < args.size(); ++i)
    if (args[i].id() == id) return i;
  return std::nullopt;
}

bool Matches::contains(std::string_view id) const noexcept {
  return source(id).has_value();
}

std::optional<ValueSource> Matches::source(std::string_view id) const noexcept {
  const auto index = index_of(id);
  if (!index) return std::nullopt;
  for (const Value& v : values_)
    if (v.arg == *index && !v.taken) return v.source;
  return std::nullopt;
}

Matches::Value* Matches::take(std::string_view id) {
  const auto index = index_of(id);
  if (!index) return nullptr;
  for (Value& v : values_) {
    if (v.arg == *index && !v.taken) {
      v.taken = true;
      return &v;
    }
  }
  return nullptr;
}

namespace {

// Which declared kinds a requested C++ type can be read from.
template <class T>
constexpr bool reads(ValueKind kind) {
  if constexpr (std::is_same_v<T, std::string>) return kind == ValueKind::text;
  if constexpr (std::is_same_v<T, std::filesystem::path>)
    return kind == ValueKind::path || kind == ValueKind::text;
  if constexpr (std::is_same_v<T, std::uint64_t>)
    return kind == ValueKind::u64 || kind == ValueKind::u32;
  if constexpr (std::is_same_v<T, std::uint32_t>) return kind == ValueKind::u32;
  if constexpr (std::is_same_v<T, bool>) return kind == ValueKind::flag;
  return false;
}

template <class T>
T convert(std::string_view text, std::uint64_t number) {
  if constexpr (std::is_same_v<T, std::string>) return std::string(text);
  if constexpr (std::is_same_v<T, std::filesystem::path>)
    return std::filesystem::path(std::string(text));
  if constexpr (std::is_same_v<T, std::uint64_t>) return number;
  if constexpr (std::is_same_v<T, std::uint32_t>) return static_cast<std::uint32_t>(number);
  if constexpr (std::is_same_v<T, bool>) return number != 0;
}

}  // namespace

template <class T>
std::optional<T> Matches::remove_one(std::string_view id) {
  const Arg* arg = command_->find_arg(id);
  if (arg == nullptr || !reads<T>(arg->kind())) return std::nullopt;
  const Value* v = take(id);
  if (v == nullptr) return std::nullopt;
  return convert<T>(v->text, v->number);
}

template <class T>
std::vector<T> Matches::remove_many(std::string_view id) {
  std::vector<T> out;
  const Arg* arg = command_->find_arg(id);
  if (arg == nullptr || !reads<T>(arg->kind())) return out;
  while (const Value* v = take(id)) out.push_back(convert<T>(v->text, v->number));
  return out;
}

template std::optional<std::string> Matches::remove_one<std::string>(std::string_view);
template std::optional<std::filesystem::path> Matches::remove_one<std::filesystem::path>(
    std::string_view);
template std::optional<std::uint64_t> Matches::remove_one<std::uint64_t>(std::string_view);
template std::optional<std::uint32_t> Matches::remove_one<std::uint32_t>(std::string_view);
template std::optional<bool> Matches::remove_one<bool>(std::string_view);
template std::vector<std::string> Matches::remove_many<std::string>(std::string_view);
template std::vector<std::filesystem::path> Matches::remove_many<std::filesystem::path>(
    std::string_view);
template std::vector<std::uint64_t> Matches::remove_many<std::uint64_t>(std::string_view);
template std::vector<std::uint32_t> Matches::remove_many<std::uint32_t>(std::string_view);
template std::vector<bool> Matches::remove_many<bool>(std::string_view);

}  // namespace vesk::args
