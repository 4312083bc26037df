# Run by CPack on the staged files before it builds the package, to finish what its stripping
# (CPACK_STRIP_FILES, executables only) leaves, as Debian's dh_strip does: the static libraries
# lose their debug information, and with the executables they lose the compiler's notes
# (.comment); the archives are made deterministic. CPACK_VESK_OBJCOPY is the toolchain's
# objcopy.

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(file MATCHES "\\.a$")
    set(options --strip-debug --remove-section=.comment --remove-section=.note
                --enable-deterministic-archives)
  elseif(magic STREQUAL "7f454c46")
    set(options --remove-section=.comment)
  else()
    continue()
  endif()
  execute_process(COMMAND ${CPACK_VESK_OBJCOPY} ${options} ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_VESK_OBJCOPY} could not strip ${file}")
  endif()
endforeach()
