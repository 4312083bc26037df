# Configures SOURCE_DIR as a newcomer would, without building: with the standard
# -DBUILD_TESTING=OFF, and on a machine without the test packages (hidden from CMake). Each must
# succeed, register no test, and say what it left out, and only that.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P configure.cmake

set(failures "")

# configure(NAME ARGS... SAYS text... NEVER text...)
function(configure name)
  cmake_parse_arguments(PARSE_ARGV 1 C "" "" "ARGS;SAYS;NEVER")
  set(build ${WORK_DIR}/${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
            ${C_ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(problems "")
  if(NOT status EQUAL 0)
    string(APPEND problems "${name}: configuring failed (${status})\n")
  endif()
  foreach(text IN LISTS C_SAYS)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND problems "${name}: the output does not say \"${text}\"\n")
    endif()
  endforeach()
  foreach(text IN LISTS C_NEVER)
    string(FIND "${out}" "${text}" at)
    if(NOT at EQUAL -1)
      string(APPEND problems "${name}: the output says \"${text}\"\n")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${build} -N
                  OUTPUT_VARIABLE listed ERROR_VARIABLE listed)
  if(NOT listed MATCHES "Total Tests: 0")
    string(APPEND problems "${name}: tests are registered:\n${listed}\n")
  endif()
  if(problems)
    set(failures "${failures}${problems}${name} printed:\n${out}\n" PARENT_SCOPE)
  else()
    message(STATUS "${name}: configured, saying what it left out")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(hidden -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
# The tests turned off the standard way are not looked for, so nothing is said of them.
configure(testing-off ARGS -DBUILD_TESTING=OFF ${hidden} NEVER "Tests: ")
configure(no-googletest ARGS -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          SAYS "Tests: left out, they need GoogleTest (Debian: libgtest-dev)"
          NEVER "vesk-probe: skipped")
configure(bare ARGS -DVESK_BUILD_BENCH=ON ${hidden}
          SAYS "Tests: left out, they need GoogleTest (Debian: libgtest-dev), vesk-probe"
               "vesk-probe: skipped, nlohmann_json 3 not found"
               "Benchmarks: left out, they need Google Benchmark (Debian: libbenchmark-dev)")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
