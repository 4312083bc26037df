#pragma once
// Umbrella header of the declarative argument parser.

#include "args/argument.hpp"
#include "args/command.hpp"
#include "args/error.hpp"
#include "args/group.hpp"
#include "args/help.hpp"
#include "args/matches.hpp"
#include "args/parse.hpp"
#include "args/record.hpp"
#include "args/render.hpp"
#include "args/result.hpp"
#include "args/style.hpp"
#include "args/terminal.hpp"
#include "args/validate.hpp"
#include "args/value.hpp"
