#pragma once
// Umbrella header of the check runner: what a suite needs to declare checks and run them.

#include "checks/capture.hpp"
#include "checks/failure.hpp"
#include "checks/location.hpp"
#include "checks/options.hpp"
#include "checks/registry.hpp"
#include "checks/report.hpp"
#include "checks/runner.hpp"
