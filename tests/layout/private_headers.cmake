# What stays private. Fails when code outside the argument parser includes one of its detail
# headers or names its detail namespace (everything else reads declarations through the public
# view); with INSTALLED, when an installed header includes a header that is not installed: the
# installed headers are what programs compile against, and a private header they reached (the
# runner's options, its workings) would put its layout in every program.
#   cmake -DSOURCE_DIR=... -P private_headers.cmake
#   cmake -DINSTALLED="header|header|..." -P private_headers.cmake   (absolute paths)
cmake_minimum_required(VERSION 3.25)

if(DEFINED INSTALLED)
  string(REPLACE "|" ";" installed "${INSTALLED}")
  # An installed header is named by programs from its `vesk/...` part.
  set(names "")
  foreach(header IN LISTS installed)
    if(NOT header MATCHES "/(vesk/.+)$")
      message(FATAL_ERROR "not a header of the vesk/ tree: ${header}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  set(found "")
  foreach(header IN LISTS installed)
    file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]vesk/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "vesk/[^>\"]+" included "${line}")
      if(NOT included IN_LIST names)
        string(APPEND found "  ${header}: ${included}\n")
      endif()
    endforeach()
  endforeach()
  if(found)
    message(FATAL_ERROR "installed headers include headers that are not installed:\n${found}")
  endif()
  list(LENGTH installed count)
  message(STATUS "the ${count} installed headers include only installed headers")
  return()
endif()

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
