#pragma once
// The parser's types by name only, for headers that declare functions taking or returning
// them (records, entry points) without making every includer compile the parser.

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI {

class Command;
class Error;
class Matches;
template <class T>
class Result;

}  // namespace vesk::args::inline VESK_ABI
