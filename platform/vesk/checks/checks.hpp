#pragma once
// Umbrella header of the check runner: what a suite needs to declare checks and run them.

#include <vesk/checks/capture.hpp>
#include <vesk/checks/check.hpp>
#include <vesk/checks/context.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/matchers.hpp>
#include <vesk/checks/options.hpp>
#include <vesk/checks/print.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/checks/throws.hpp>
