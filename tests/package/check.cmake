# Builds the consumer project against vesk-cli and runs it: against the tree installed from
# BUILD_DIR (MODE=package) or against SOURCE_DIR as a subdirectory (MODE=subdirectory), the
# latter with GoogleTest, Google Benchmark and nlohmann-json hidden from CMake.
#   cmake -DMODE=... -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DCXX=... -P check.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${status}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(consumer ${SOURCE_DIR}/tests/package/consumer)
set(configure ${CMAKE_COMMAND} -S ${consumer} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release)
if(MODE STREQUAL "package")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
  run(${configure} -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
elseif(MODE STREQUAL "subdirectory")
  run(${configure} -DVESK_SOURCE=${SOURCE_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
else()
  message(FATAL_ERROR "MODE must be package or subdirectory")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer deliver target from)
set(want "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }\n")
if(NOT output STREQUAL want)
  message(FATAL_ERROR "the consumer printed:\n${output}\ninstead of:\n${want}")
endif()
message(STATUS "${MODE}: the consumer parsed a vector")
