#pragma once
// Umbrella header of the check runner: what a suite needs to declare checks, run them and add
// report formats or reporters of its own.

#include <vesk/checks/capture.hpp>
#include <vesk/checks/check.hpp>
#include <vesk/checks/context.hpp>
#include <vesk/checks/death.hpp>
#include <vesk/checks/declared.hpp>
#include <vesk/checks/environment.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/checks/listener.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/matchers.hpp>
#include <vesk/checks/name.hpp>
#include <vesk/checks/options.hpp>
#include <vesk/checks/param_suite.hpp>
#include <vesk/checks/print.hpp>
#include <vesk/checks/registration.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/checks/skip.hpp>
#include <vesk/checks/suite.hpp>
#include <vesk/checks/throws.hpp>
#include <vesk/checks/typed_suite.hpp>
#include <vesk/checks/values.hpp>
#include <vesk/checks/writer.hpp>
