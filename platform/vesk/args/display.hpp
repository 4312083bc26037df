#pragma once
// How an argument is named in help, usage lines, error messages and generated documents.

#include <string>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>

namespace vesk::args::inline VESK_ABI {

/// The name of `arg`'s value in placeholders: the declared value name, else the allowed values
/// joined by `|`, else the id in upper case (`reply_to` gives `REPLY_TO`).
std::string value_name(const Arg& arg);

/// How usage lines and errors show `arg`: `--long <NAME>`, `--flag`, `-s <NAME>`, `<NAME>`
/// (a required positional), `[NAME]` (an optional one) or `[NAME]...` (a list).
std::string display(const Arg& arg);

/// How help lists an option, in parts that a renderer may style apart.
struct Spelling {
  std::string short_name;   ///< `-m`; empty when it has none
  std::string long_name;    ///< `--message`; empty when it has none
  std::string placeholder;  ///< `<MESSAGE>`; empty for a flag

  /// The parts as one text: `-m, --message <MESSAGE>`, `--all`, `-v <V>`.
  std::string text() const;
};

/// How help lists the option `arg`.
Spelling spelling(const Arg& arg);

/// What a value of `arg` must be, after "expected ": the allowed values (`pretty, terse or
/// json`) when it has some, else the range of a number kind (`a whole number from 0 to 9`).
std::string expected(const Arg& arg);

}  // namespace vesk::args::inline VESK_ABI
