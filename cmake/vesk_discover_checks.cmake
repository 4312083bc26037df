# vesk_discover_checks: one CTest test per check of an executable built on vesk::checks.
#
#   vesk_discover_checks(TARGET <target>
#                        [PREFIX <prefix>] [SUFFIX <suffix>]
#                        [LABELS <label>...]
#                        [TIMEOUT <seconds>]
#                        [EXTRA_ARGS <arg>...]
#                        [WORKING_DIRECTORY <dir>]
#                        [PROPERTIES <name> <value>...]
#                        [TEST_LIST <variable>]
#                        [DISCOVERY_EXTRA_ARGS <arg>...]
#                        [DISCOVERY_TIMEOUT <seconds>]
#                        [DISCOVERY_MODE <POST_BUILD|PRE_TEST>])
#
# The executable lists its checks (`--list --format json`) and each becomes the test
# PREFIX<check>SUFFIX, running `<target> --exact --no-tests fail ... -- <check>`: a name the
# executable no longer has fails, and an ignored check ends as a skipped test. POST_BUILD (the
# default, or VESK_DISCOVER_CHECKS_MODE) lists as part of the build whenever the executable
# changes, and CTest lists again when the executable or the settings are newer than the list;
# PRE_TEST lists only when CTest starts, for executables the build machine cannot run.
# README.md, "Running under CI", tells the rest.

include_guard(GLOBAL)
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/vesk_check_tests.cmake)

function(vesk_discover_checks)
  cmake_parse_arguments(PARSE_ARGV 0 arg ""
    "TARGET;PREFIX;SUFFIX;TIMEOUT;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;DISCOVERY_MODE"
    "LABELS;EXTRA_ARGS;PROPERTIES;DISCOVERY_EXTRA_ARGS")
  set(target ${arg_TARGET})
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vesk_discover_checks: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET "${target}")
    message(FATAL_ERROR "vesk_discover_checks: TARGET must name an executable target")
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "vesk_discover_checks: ${target} is not an executable")
  endif()
  foreach(limit IN ITEMS TIMEOUT DISCOVERY_TIMEOUT)
    if(DEFINED arg_${limit} AND NOT arg_${limit} MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "vesk_discover_checks: ${limit} takes whole seconds, at least 1")
    endif()
  endforeach()
  set(mode ${arg_DISCOVERY_MODE})
  if(NOT mode)
    set(mode POST_BUILD)
    if(VESK_DISCOVER_CHECKS_MODE)
      set(mode ${VESK_DISCOVER_CHECKS_MODE})
    endif()
  endif()
  if(NOT mode MATCHES "^(POST_BUILD|PRE_TEST)$")
    message(FATAL_ERROR "vesk_discover_checks: DISCOVERY_MODE is POST_BUILD or PRE_TEST, not ${mode}")
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 30)
  endif()
  if(NOT arg_TEST_LIST)
    set(arg_TEST_LIST ${target}_TESTS)
  endif()

  # Each call on the same target gets files of its own.
  get_property(calls TARGET ${target} PROPERTY VESK_DISCOVER_CHECKS_CALLS)
  if(NOT calls)
    set(calls 0)
  endif()
  math(EXPR calls "${calls} + 1")
  set_property(TARGET ${target} PROPERTY VESK_DISCOVER_CHECKS_CALLS ${calls})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_ctest_${calls}")
  set(settings "${base}_settings-$<CONFIG>.cmake")
  set(tests "${base}_tests-$<CONFIG>.cmake")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vesk_check_tests.cmake")
  get_target_property(launcher ${target} CROSSCOMPILING_EMULATOR)
  if(NOT launcher)
    set(launcher "")
  endif()

  set(arg_EXECUTABLE "$<TARGET_FILE:${target}>")
  set(arg_LAUNCHER "${launcher}")
  set(arg_TESTS_FILE "${tests}")
  set(content "")
  foreach(row IN ITEMS executable:EXECUTABLE launcher:LAUNCHER tests_file:TESTS_FILE
                       prefix:PREFIX suffix:SUFFIX labels:LABELS timeout:TIMEOUT
                       extra_args:EXTRA_ARGS working_directory:WORKING_DIRECTORY
                       properties:PROPERTIES test_list:TEST_LIST
                       discovery_args:DISCOVERY_EXTRA_ARGS discovery_timeout:DISCOVERY_TIMEOUT)
    string(REPLACE ":" ";" row ${row})
    list(GET row 0 name)
    list(GET row 1 key)
    vesk_cmake_argument(value "${arg_${key}}")
    string(APPEND content "set(vesk_check_${name} ${value})\n")
  endforeach()
  file(GENERATE OUTPUT "${settings}" CONTENT "${content}")

  # Read by CTest: lists again when the executable or the settings are newer than the tests,
  # or when there are none yet.
  set(executable "$<TARGET_FILE:${target}>")
  foreach(path IN ITEMS executable settings tests script)
    vesk_cmake_argument(${path}_argument "${${path}}")
  endforeach()
  vesk_cmake_argument(not_built "${target}_NOT_BUILT")
  string(CONCAT include_content
    "if(EXISTS ${executable_argument})\n"
    "  if(NOT EXISTS ${tests_argument}\n"
    "     OR NOT ${tests_argument} IS_NEWER_THAN ${executable_argument}\n"
    "     OR NOT ${tests_argument} IS_NEWER_THAN ${settings_argument})\n"
    "    include(${script_argument})\n"
    "    vesk_write_check_tests(${settings_argument})\n"
    "  endif()\n"
    "  include(${tests_argument})\n"
    "else()\n"
    "  add_test(${not_built} ${not_built})\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include-$<CONFIG>.cmake" CONTENT "${include_content}")
  # The configuration is known here, or with a multi-configuration generator only to CTest.
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    vesk_cmake_argument(base_argument "${base}")
    file(WRITE "${base}_include.cmake" "set(vesk_check_base ${base_argument})\n"
               "include(\"\${vesk_check_base}_include-\${CTEST_CONFIGURATION_TYPE}.cmake\")\n")
  else()
    vesk_cmake_argument(config_include "${base}_include-${CMAKE_BUILD_TYPE}.cmake")
    file(WRITE "${base}_include.cmake" "include(${config_include})\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")

  if(mode STREQUAL "POST_BUILD")
    # A command and a target of their own rather than a POST_BUILD step, which only the
    # directory that made the executable may add.
    add_custom_command(
      OUTPUT "${tests}"
      COMMAND "${CMAKE_COMMAND}" "-DVESK_SETTINGS=${settings}" -P "${script}"
      DEPENDS ${target} "${settings}" "${script}"
      COMMENT "Listing the checks of ${target} for CTest"
      VERBATIM)
    add_custom_target(${target}_ctest_${calls} ALL DEPENDS "${tests}")
  endif()
endfunction()
