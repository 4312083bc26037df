# The time of the sources, for what the build writes that carries a date (manual pages, the
# package's changelog), never the time of the build: SOURCE_DATE_EPOCH when it is set, else
# the time of the last commit.
#
# vesk_source_date(VAR GIT_FORMAT TIMESTAMP_FORMAT): VAR is that time as `git log --format`
# writes it with GIT_FORMAT, or, from SOURCE_DATE_EPOCH, as string(TIMESTAMP) writes it with
# TIMESTAMP_FORMAT in UTC; "" when neither is known (sources outside git).
function(vesk_source_date var git_format timestamp_format)
  set(date "")
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP date "${timestamp_format}" UTC)
  else()
    find_package(Git QUIET)
    if(Git_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=${git_format}
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                      ERROR_QUIET RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        set(date "")
      endif()
    endif()
  endif()
  set(${var} "${date}" PARENT_SCOPE)
endfunction()
