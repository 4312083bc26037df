#pragma once
// Umbrella header of the declarative argument parser.

#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/declaration_error.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/error.hpp>
#include <vesk/args/exit.hpp>
#include <vesk/args/group.hpp>
#include <vesk/args/help.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/record.hpp>
#include <vesk/args/render.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/style.hpp>
#include <vesk/args/terminal.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/args/value.hpp>
