# Lists the checks of an executable built on vesk::checks and writes the CTest script that adds
# one test per check: what vesk_discover_checks (vesk_discover_checks.cmake) runs after a build
# and, when the list is out of date, when CTest starts.
#   cmake -DVESK_SETTINGS=<settings file> -P vesk_check_tests.cmake
# The settings file, which vesk_discover_checks writes, sets the vesk_check_* variables read below.

cmake_policy(VERSION 3.25)

# vesk_cmake_argument(OUT VALUE): VALUE as one CMake argument that reads back byte for byte,
# whatever it holds (; $ " \ [ ] newlines). Plain words stay plain; anything else becomes a
# bracket argument whose `=` run is longer than any in VALUE, so that no `]=...]` inside can
# close it. A newline right after the opening bracket is dropped when read: one is added when
# VALUE itself begins with a line break.
function(vesk_cmake_argument out value)
  if(value MATCHES "^[-+,./:=@0-9A-Z_a-z]+$")
    set(${out} "${value}" PARENT_SCOPE)
    return()
  endif()
  set(equals "=")
  while(value MATCHES "\\]${equals}")
    string(APPEND equals "=")
  endwhile()
  set(start "")
  if(value MATCHES "^[\r\n]")
    set(start "\n")
  endif()
  set(${out} "[${equals}[${start}${value}]${equals}]" PARENT_SCOPE)
endfunction()

# vesk_cmake_arguments(OUT LIST): each item of the list variable LIST as vesk_cmake_argument
# gives it, each after a space; an item that holds an escaped `\;` stays one item.
function(vesk_cmake_arguments out list)
  set(text "")
  foreach(item IN LISTS ${list})
    vesk_cmake_argument(item "${item}")
    string(APPEND text " ${item}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# vesk_write_check_tests(SETTINGS): lists the checks and writes vesk_check_tests_file, replacing
# it whole. A listing that fails removes the old script first, so that no stale list survives.
function(vesk_write_check_tests settings)
  include(${settings})
  set(file ${vesk_check_tests_file})
  file(REMOVE "${file}")
  if(NOT EXISTS "${vesk_check_executable}")
    message(FATAL_ERROR "vesk_discover_checks: ${vesk_check_executable} does not exist")
  endif()
  execute_process(
    COMMAND ${vesk_check_launcher} ${vesk_check_executable} --list --format json
            ${vesk_check_discovery_args}
    WORKING_DIRECTORY "${vesk_check_working_directory}"
    TIMEOUT ${vesk_check_discovery_timeout}
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vesk_discover_checks: listing the checks of "
                        "${vesk_check_executable} failed (${status}):\n${listing}${errors}")
  endif()

  # One JSON object a line. `;`, `[` and `]` occur only inside its strings, where their \u
  # escapes mean the same and keep each line one element of a CMake list.
  string(REPLACE ";" "\\u003b" listing "${listing}")
  string(REPLACE "[" "\\u005b" listing "${listing}")
  string(REPLACE "]" "\\u005d" listing "${listing}")
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(script "")
  set(names "")
  set(found 0)
  set(announced "")
  foreach(line IN LISTS lines)
    string(JSON type ERROR_VARIABLE bad GET "${line}" type)
    if(bad)
      message(FATAL_ERROR "vesk_discover_checks: ${vesk_check_executable} --list --format json "
                          "printed a line that is not a listing record:\n${line}")
    endif()
    if(type STREQUAL "suite")
      string(JSON event GET "${line}" event)
      if(event STREQUAL "completed")
        string(JSON announced GET "${line}" tests)
      endif()
      continue()
    elseif(NOT type STREQUAL "test")
      continue()
    endif()
    if(line MATCHES "\"name\": \"([^\"\\\\]|\\\\[^u]|\\\\u[0-9a-fA-F]+)*\\\\u0000")
      message(FATAL_ERROR "vesk_discover_checks: a check of ${vesk_check_executable} has a NUL "
                          "character in its name, which no command line can carry:\n${line}")
    endif()
    string(JSON check GET "${line}" name)
    math(EXPR found "${found} + 1")
    set(name "${vesk_check_prefix}${check}${vesk_check_suffix}")

    # --exact with --no-tests fail: a name the executable no longer has fails rather than
    # passing as "0 tests". An ignored check reports "ignored" with status 0: CTest is told that
    # this is a skip (a disabled test would reach JUnit as passed). Only the report's first
    # lines can match: nothing runs before them. `;`, `[` and `]` stand for themselves as any
    # character, which keeps CTest's list of expressions whole.
    set(command ${vesk_check_executable} --exact --no-tests fail)
    string(REPLACE "\\" "\\\\" pattern "${check}")
    string(REGEX REPLACE "[.^$*+?()|{}]" "\\\\\\0" pattern "${pattern}")
    string(REGEX REPLACE "[][;]" "." pattern "${pattern}")
    set(properties WORKING_DIRECTORY "${vesk_check_working_directory}" SKIP_REGULAR_EXPRESSION
                   "^\n?running 1 test\ntest ${pattern} \\.\\.\\. ignored")
    if(vesk_check_timeout AND "--force-run-in-process" IN_LIST vesk_check_extra_args)
      # Unsupervised, the runner cannot end a check: CTest does.
      list(APPEND properties TIMEOUT ${vesk_check_timeout})
    elseif(vesk_check_timeout)
      # CTest's own limit only backs up the runner's, which says why the check failed.
      list(APPEND command --timeout ${vesk_check_timeout})
      math(EXPR backstop "${vesk_check_timeout} + 10")
      list(APPEND properties TIMEOUT ${backstop})
    endif()

    # Names, labels and the caller's arguments stay out of these lists: a `;` or an unmatched
    # bracket in one would split or join elements. Each is quoted on its own.
    vesk_cmake_argument(quoted_name "${name}")
    vesk_cmake_argument(quoted_check "${check}")
    vesk_cmake_arguments(launcher vesk_check_launcher)
    vesk_cmake_arguments(command command)
    vesk_cmake_arguments(extra_args vesk_check_extra_args)
    vesk_cmake_arguments(properties properties)
    if(vesk_check_labels)
      vesk_cmake_argument(labels "${vesk_check_labels}")
      string(APPEND properties " LABELS ${labels}")
    endif()
    vesk_cmake_arguments(user_properties vesk_check_properties)
    string(APPEND script
           "add_test(${quoted_name}${launcher}${command}${extra_args} -- ${quoted_check})\n"
           "set_tests_properties(${quoted_name} PROPERTIES${properties}${user_properties})\n")
    string(REPLACE ";" "\\;" name "${name}")
    list(APPEND names "${name}")
  endforeach()
  if(NOT announced STREQUAL found)
    message(FATAL_ERROR "vesk_discover_checks: ${vesk_check_executable} listed ${found} checks "
                        "but announced '${announced}'; the listing is cut short:\n${listing}")
  endif()
  if(vesk_check_test_list)
    vesk_cmake_argument(names "${names}")
    string(APPEND script "set(${vesk_check_test_list} ${names})\n")
  endif()
  # Written beside, then renamed: CTest never reads half a script.
  file(WRITE "${file}.new" "${script}")
  file(RENAME "${file}.new" "${file}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VESK_SETTINGS)
  vesk_write_check_tests("${VESK_SETTINGS}")
endif()
