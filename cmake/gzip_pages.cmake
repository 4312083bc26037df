# Writes each manual page named (or matched by a pattern) after `--` to OUT as PAGE.gz,
# compressed as Debian wants its pages: at the best level, without a name or a time stamp, so
# that the bytes follow the text alone.
#   cmake -DOUT=FOLDER -P gzip_pages.cmake -- PAGE_OR_PATTERN...

set(patterns)
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_separator)
    list(APPEND patterns "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
file(GLOB pages LIST_DIRECTORIES false ${patterns})
if(NOT pages)
  message(FATAL_ERROR "no manual page matches ${patterns}")
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${OUT}/${name}.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${page}")
  endif()
endforeach()
file(TOUCH ${OUT}/stamp)
