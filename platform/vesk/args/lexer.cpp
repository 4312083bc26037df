/*
 * Finds the whole character at a short-option cursor, and tests the lexer while compiling. A table
 * pairs words with the tokens lex must give, and a second check walks one cluster through
 * ShortLetters, so a change that breaks either stops the build.
 */
#include <vesk/args/detail/lexer.hpp>

#include <vesk/text/utf8.hpp>

namespace vesk::args::inline VESK_ABI::detail {

std::string_view ShortLetters::character() const noexcept {
  const std::string_view rest = letters_.substr(at_);
  // letter() gives a single char, but a UTF-8 character can take several, so it is decoded here
  // for messages to show it whole.
  return rest.substr(0, text::decode_one(rest).length);
}

namespace {

// Each word's token, worked out while compiling.
struct Case {
  std::string_view word;
  Token::Kind kind;
  std::string_view name;
  std::optional<std::string_view> value;
};
constexpr Case kCases[] = {
    {"", Token::Kind::value, {}, {}},
    {"-", Token::Kind::value, {}, {}},
    {"x", Token::Kind::value, {}, {}},
    {"x--y", Token::Kind::value, {}, {}},
    {"--", Token::Kind::separator, {}, {}},
    {"--all", Token::Kind::long_option, "all", {}},
    {"--all=", Token::Kind::long_option, "all", ""},
    {"--tag=a=b", Token::Kind::long_option, "tag", "a=b"},
    {"--=x", Token::Kind::long_option, "", "x"},
    {"---x", Token::Kind::long_option, "-x", {}},
    {"-a", Token::Kind::short_options, "a", {}},
    {"-abc=d", Token::Kind::short_options, "abc=d", {}},
    {"-=", Token::Kind::short_options, "=", {}},
};
constexpr bool lexes(const Case& c) {
  const Token token = lex(c.word);
  // Comparing the optionals keeps a missing value apart from an empty one: --all must give none,
  // --all= must give "".
  return token.kind == c.kind && token.name == c.name && token.value == c.value;
}
static_assert([] {
  for (const Case& c : kCases)
    if (!lexes(c)) return false;
  return true;
}());

// `-fm=x`: the flag `f` has no `=` after it; `m` takes `x`, past its `=`.
static_assert([] {
  ShortLetters letters("fm=x");
  if (letters.equals_value() || letters.attached_value() != "m=x") return false;
  letters.next();
  if (letters.letter() != 'm' || letters.equals_value() != "x" || letters.attached_value() != "x")
    return false;
  // Three steps pass m, = and x, which brings the cursor to the end.
  letters.next();
  letters.next();
  letters.next();
  return letters.done();
}());

}  // namespace

}  // namespace vesk::args::inline VESK_ABI::detail
