# One case of declarations.cpp, compiled on its own: it passes only when the compiler refuses
# it, and its diagnostic shows MISTAKE (a function of `declaration_error`) and the argument ID
# when given, or MESSAGE (a static assertion's words) and then no other error.
#   cmake -DCOMPILER=c++ -DINCLUDE=dir -DSOURCE=file -DCASE=name
#         [-DMISTAKE=name] [-DID=id] [-DMESSAGE=words] -P expect.cmake
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -DCASE_${CASE} ${SOURCE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "compiled: the mistake was not refused")
endif()

set(wanted)
if(DEFINED MISTAKE)
  # GCC names the function `declaration_error::name`, clang `'name'`.
  list(APPEND wanted "(declaration_error::${MISTAKE}|'${MISTAKE}')")
endif()
if(DEFINED ID)
  # Both show the calls that declared the argument, its id among their words.
  list(APPEND wanted "\"${ID}\"")
endif()
if(DEFINED MESSAGE)
  list(APPEND wanted "${MESSAGE}")
endif()
foreach(pattern IN LISTS wanted)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "the diagnostic does not show ${pattern}:\n${output}")
  endif()
endforeach()

if(DEFINED MESSAGE)
  string(REGEX MATCHALL "error:" errors "${output}")
  list(LENGTH errors count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${count} errors where one says it all:\n${output}")
  endif()
endif()
