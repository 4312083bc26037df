#pragma once
// Umbrella header of the check runner: what a suite needs to declare checks, run them and add
// report formats or reporters of its own.

#include <vesk/checks/capture.hpp>
#include <vesk/checks/check.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/print.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/checks/writer.hpp>
