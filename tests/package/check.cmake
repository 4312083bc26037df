# Builds the consumer project against vesk-cli and runs it. MODE says how it finds vesk-cli:
#   package       the tree installed from BUILD_DIR, through CMake's find_package
#   pkg-config    the same tree, through pkg-config and a plain compiler command
#   meson         the same tree, through Meson's dependency() and its CMake lookup
#   subdirectory  SOURCE_DIR added with add_subdirectory, GoogleTest, Google Benchmark and
#                 nlohmann-json hidden from CMake
#   cmake -DMODE=... -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DCXX=... -DLIBDIR=...
#         -P check.cmake

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(consumer ${SOURCE_DIR}/tests/package/consumer)
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
if(NOT MODE STREQUAL "subdirectory")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()

set(cmake_configure ${CMAKE_COMMAND} -S ${consumer} -B ${build} -G Ninja
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release)
if(MODE STREQUAL "package")
  run(${cmake_configure} -DCMAKE_PREFIX_PATH=${prefix})
  run(${CMAKE_COMMAND} --build ${build})
elseif(MODE STREQUAL "subdirectory")
  run(${cmake_configure} -DVESK_SOURCE=${SOURCE_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
  run(${CMAKE_COMMAND} --build ${build})
elseif(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  set(ENV{PKG_CONFIG_LIBDIR} "")
  foreach(module IN ITEMS vesk-text vesk-args vesk-checks vesk-checks-main vesk-gen vesk-cli)
    run(pkg-config --validate ${module})
  endforeach()
  run(pkg-config --cflags --libs vesk-cli)
  string(STRIP "${output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  file(MAKE_DIRECTORY ${build})
  run(${CXX} -std=c++20 ${consumer}/main.cpp ${flags} -o ${build}/consumer)
  list(JOIN flags " " shown)
  message(STATUS "${CXX} -std=c++20 main.cpp ${shown}")
elseif(MODE STREQUAL "meson")
  set(ENV{CXX} ${CXX})
  run(meson setup ${build} ${consumer} -Dcmake_prefix_path=${prefix} --buildtype=release)
  run(ninja -C ${build})
else()
  message(FATAL_ERROR "MODE must be package, pkg-config, meson or subdirectory")
endif()

run(${build}/consumer deliver target from)
set(want "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }\n")
if(NOT output STREQUAL want)
  message(FATAL_ERROR "the consumer printed:\n${output}\ninstead of:\n${want}")
endif()
message(STATUS "${MODE}: the consumer parsed a vector")
