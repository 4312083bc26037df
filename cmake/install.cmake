# Installation and the Debian package: the libraries with their headers, a CMake package
# (`find_package(vesk_cli 1.11)` gives vesk::cli, vesk::args, vesk::checks and vesk::text) and
# pkg-config files (vesk-cli, vesk-args, vesk-checks, vesk-text); the tools, and what the build
# generates for shells and `man`.

include(CMakePackageConfigHelpers)

set(VESK_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesk_cli)
set(vesk_libraries text args checks cli)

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

# pkg-config files, one per library, read from the targets: a project library linked publicly
# is required (at this very version), threads are -pthread. The libraries are static archives
# unless BUILD_SHARED_LIBS says otherwise, and a plain `pkg-config --libs` must then give all
# they need; only beside a shared library do their own needs go to Libs.private.
set(vesk_pc_description_text "UTF-8 decoding and the escaped rendering of texts")
set(vesk_pc_description_args "Declarative command-line argument parser of vesk-cli")
set(vesk_pc_description_checks "Check runner of vesk-cli: a thread per check, libtest-style reports")
set(vesk_pc_description_cli "The command grammar of vesk: records, parse entry and rendering")
set(vesk_pc_templates)
foreach(name IN LISTS vesk_libraries)
  set(requires)
  set(needs)
  get_target_property(links vesk_${name} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link MATCHES "^(vesk::|vesk_)([a-z]+)$")
      list(APPEND requires "vesk-${CMAKE_MATCH_2} = ${PROJECT_VERSION}")
    elseif(link STREQUAL "Threads::Threads")
      list(APPEND needs -pthread)
    elseif(NOT link MATCHES "^\\$<LINK_ONLY:\\$<BUILD_INTERFACE:[^>]*>>$")
      message(FATAL_ERROR "vesk_${name} links ${link}: say what it is in pkg-config terms here")
    endif()
  endforeach()
  list(JOIN requires ", " requires)
  list(JOIN needs " " needs)
  get_target_property(type vesk_${name} TYPE)
  set(libs "-L\${libdir} -l$<TARGET_LINKER_FILE_BASE_NAME:vesk_${name}>")
  set(libs_private "")
  if(type STREQUAL "STATIC_LIBRARY")
    string(STRIP "${libs} ${needs}" libs)
  else()
    set(libs_private "${needs}")
  endif()
  # @prefix@ is filled in when installing, for the paths must be absolute: pkg-config leaves out
  # -I/usr/include only when spelled so, and given to the compiler it breaks the standard
  # library's #include_next.
  set(content "prefix=@prefix@\nlibdir=@libdir@\nincludedir=@includedir@\n\n")
  string(APPEND content "Name: vesk-${name}\n" "Description: ${vesk_pc_description_${name}}\n"
                        "URL: ${PROJECT_HOMEPAGE_URL}\n" "Version: ${PROJECT_VERSION}\n")
  if(requires)
    string(APPEND content "Requires: ${requires}\n")
  endif()
  string(APPEND content "Cflags: -I\${includedir}\n" "Libs: ${libs}\n")
  if(libs_private)
    string(APPEND content "Libs.private: ${libs_private}\n")
  endif()
  set(template ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/vesk-${name}.pc.in)
  file(GENERATE OUTPUT ${template} CONTENT "${content}")
  list(APPEND vesk_pc_templates ${template})
endforeach()
install(CODE "set(VESK_PC_TEMPLATES \"${vesk_pc_templates}\")
set(VESK_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
set(VESK_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_pkg_config.cmake)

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
