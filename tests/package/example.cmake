# Builds an example of examples/ against the tree installed from BUILD_DIR, as its README says,
# and runs the tests it registers with CTest.
#   cmake -DEXAMPLE=checks -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DCXX=... -P example.cmake

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/${EXAMPLE} -B ${build} -G Ninja
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure --no-tests=error)
message(STATUS "${EXAMPLE}: built against the installed tree; its tests pass through CTest")

# The listing points at each check's name in the example's own source, typed in nowhere.
if(EXAMPLE STREQUAL "checks")
  run(${build}/sizes_checks --list --format json)
  set(listing "${output}")
  file(READ ${SOURCE_DIR}/examples/checks/sizes_checks.cpp source)
  foreach(name IN ITEMS reads_every_case units_are_powers_of_1024 largest_size)
    string(FIND "${source}" "{\"${name}\"" at)
    string(SUBSTRING "${source}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
    math(EXPR line "${line} + 1")
    string(FIND "${before}" "\n" last_break REVERSE)
    string(LENGTH "${name}" length)
    math(EXPR start "${at} - ${last_break} + 2")
    math(EXPR end "${start} + ${length}")
    set(want "\"name\": \"${name}\", \"kind\": \"unit\", \"ignore\": false, \"ignore_message\": \"\", \"source_path\": \"sizes_checks.cpp\", \"start_line\": ${line}, \"start_col\": ${start}, \"end_line\": ${line}, \"end_col\": ${end} }")
    string(FIND "${listing}" "${want}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "the listing lacks\n${want}\nit says:\n${listing}")
    endif()
  endforeach()
  message(STATUS "checks: the listing points at each name")
endif()
