#pragma once
// What a word of the argument vector is, told from the word alone: an option, several short
// options side by side, the separator, or a value. The matcher asks the declaration only about
// the tokens this gives it. Nothing here copies: tokens are views into the word.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// A word of the argument vector, classified.
struct Token {
  enum class Kind : std::uint8_t {
    value,          ///< no option: a positional, a subcommand's name, `-` alone, the empty word
    separator,      ///< `--`: the words after it are values
    long_option,    ///< `--name` or `--name=value`
    short_options,  ///< `-abc`: short options side by side (see `ShortLetters`)
  };

  Kind kind = Kind::value;
  /// A long option's name, between `--` and the first `=`; the letters after `-` of short ones.
  std::string_view name;
  /// A long option's text after its first `=` (empty for `--name=`); absent without one.
  std::optional<std::string_view> value;

  /// Whether the word is spelled as an option would be (the separator included).
  constexpr bool looks_like_option() const noexcept { return kind != Kind::value; }
};

/// Classifies `word`. A word of one character is a value (`-` names standard input by
/// custom), as is every word not beginning with `-`.
constexpr Token lex(std::string_view word) noexcept {
  using Kind = Token::Kind;
  if (word.size() < 2 || word[0] != '-') return {};
  if (word[1] != '-') return {Kind::short_options, word.substr(1), std::nullopt};
  if (word.size() == 2) return {Kind::separator, {}, std::nullopt};
  const std::string_view body = word.substr(2);
  const std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return {Kind::long_option, body, std::nullopt};
  return {Kind::long_option, body.substr(0, eq), body.substr(eq + 1)};
}

/// Walks the letters of a short-options word (`-abc`, `-mvalue`, `-m=value`) one byte at a
/// time; whether a letter takes the rest of the word as its value is the declaration's to say.
class ShortLetters {
 public:
  constexpr explicit ShortLetters(std::string_view letters) noexcept : letters_(letters) {}

  constexpr bool done() const noexcept { return at_ >= letters_.size(); }
  constexpr char letter() const noexcept { return letters_[at_]; }
  constexpr void next() noexcept { ++at_; }

  /// The text after a `=` right after the letter (`-f=x` gives `x`); absent when no `=`
  /// follows it.
  constexpr std::optional<std::string_view> equals_value() const noexcept {
    if (at_ + 1 < letters_.size() && letters_[at_ + 1] == '=') return letters_.substr(at_ + 2);
    return std::nullopt;
  }
  /// The rest of the word as the letter's value, less one leading `=` (`-mx`, `-m=x` give `x`);
  /// absent when the letter ends the word.
  constexpr std::optional<std::string_view> attached_value() const noexcept {
    if (at_ + 1 >= letters_.size()) return std::nullopt;
    std::string_view rest = letters_.substr(at_ + 1);
    if (rest.front() == '=') rest.remove_prefix(1);
    return rest;
  }
  /// The letter as typed: the whole UTF-8 character it begins (`é` takes two bytes), or the
  /// byte alone when it begins none.
  std::string_view character() const noexcept;

 private:
  std::string_view letters_;
  std::size_t at_ = 0;
};

}  // namespace vesk::args::inline VESK_ABI::detail
