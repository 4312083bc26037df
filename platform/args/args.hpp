#pragma once
// Umbrella header of the declarative argument parser.

#include "args/argument.hpp"
#include "args/command.hpp"
#include "args/error.hpp"
#include "args/group.hpp"
#include "args/help.hpp"
#include "args/matches.hpp"
#include "args/parse.hpp"
#include "args/result.hpp"
