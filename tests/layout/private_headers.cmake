# Fails when code outside the argument parser includes one of its detail headers or names its
# detail namespace: everything else reads declarations through the public view.
#   cmake -DSOURCE_DIR=... -P private_headers.cmake

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cc
     ${SOURCE_DIR}/*.inc ${SOURCE_DIR}/*.in)
set(found "")
set(read 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|\\.git)[^/]*/|^platform/vesk/args/")
    continue()
  endif()
  math(EXPR read "${read} + 1")
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "args/detail/|args::detail")
  foreach(line IN LISTS lines)
    string(APPEND found "  ${source}: ${line}\n")
  endforeach()
endforeach()
if(read EQUAL 0)
  message(FATAL_ERROR "no source file found below ${SOURCE_DIR}")
endif()
if(found)
  message(FATAL_ERROR "outside platform/vesk/args, only the public view may be used:\n${found}")
endif()
message(STATUS "${read} files outside platform/vesk/args use none of its detail headers")
