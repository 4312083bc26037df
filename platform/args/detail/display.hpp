#pragma once
// How arguments are named in help, usage and error messages.

#include <string>
#include <string_view>

#include "args/argument.hpp"

namespace vesk::args::detail {

/// The value name shown for `arg`: the declared one, else the id in upper case.
std::string value_name(const Arg& arg);

/// `--long <NAME>`, `--flag`, `-s <NAME>`, `<NAME>`, `[NAME]` or `[NAME]...`.
std::string display(const Arg& arg);

}  // namespace vesk::args::detail
