# Installation and the Debian package: the libraries with their headers and a CMake package
# (`find_package(vesk_cli 1.11)` gives vesk::cli, vesk::args, vesk::checks and vesk::text), the
# tools, and what the build generates for shells and `man`.

include(CMakePackageConfigHelpers)

set(VESK_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesk_cli)

install(TARGETS vesk_text vesk_args vesk_checks
  EXPORT vesk_cli
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS vesk_cli
  EXPORT vesk_cli
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILE_SET generated DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vesk_cli
  NAMESPACE vesk::
  FILE vesk_cliTargets.cmake
  DESTINATION ${VESK_PACKAGE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vesk_cliConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/vesk_cliConfig.cmake
  INSTALL_DESTINATION ${VESK_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/vesk_cliConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/vesk_cliConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/vesk_cliConfigVersion.cmake
  DESTINATION ${VESK_PACKAGE_DIR})

# The programs that were built: the tools on the path, the check suite beside them.
foreach(tool IN ITEMS vesk vesk-probe)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET cli_parse)
  install(TARGETS cli_parse RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vesk-cli)
endif()

# The completions and pages vesk-gen writes, where Debian's shells and man look for them.
if(TARGET vesk-generated)
  get_target_property(generated vesk-generated VESK_OUTPUT_DIR)
  foreach(program vesk cli_parse)
    install(FILES ${generated}/bash-completion/completions/${program}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${generated}/zsh/site-functions/_${program}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
    install(FILES ${generated}/fish/vendor_completions.d/${program}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  endforeach()
  install(DIRECTORY ${generated}/man/man1/
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          FILES_MATCHING PATTERN "*.1")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk-cli)
set(CPACK_PACKAGE_VENDOR "vesk-cli")
set(CPACK_PACKAGE_CONTACT "vesk-cli developers <vesk-cli@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Statically linked tools depend on no shared library.
if(NOT VESK_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
