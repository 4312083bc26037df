#pragma once
// Umbrella header of the generators: completions, manual pages and the Markdown reference of
// any command tree declared with vesk::args.

#include <vesk/gen/completions.hpp>
#include <vesk/gen/files.hpp>
#include <vesk/gen/generator.hpp>
#include <vesk/gen/manual.hpp>
#include <vesk/gen/reference.hpp>
#include <vesk/gen/tree.hpp>
