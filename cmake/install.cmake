# Installation and the Debian package: the libraries with their headers, a CMake package
# (`find_package(vesk_cli 1.11)` gives vesk::cli, vesk::args, vesk::checks, vesk::checks_main,
# vesk::gen and vesk::text, and the functions vesk_discover_checks and vesk_generate_docs) and
# pkg-config files (vesk-cli, vesk-args, vesk-checks, vesk-checks-main, vesk-gen, vesk-text); the tools with their manual pages and
# completions; and what Debian wants of a package beyond that.

include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

set(VESK_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesk_cli)
set(vesk_libraries text args checks checks_main gen cli)

install(TARGETS vesk_text vesk_args vesk_checks vesk_checks_main vesk_gen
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
  ${CMAKE_CURRENT_LIST_DIR}/vesk_discover_checks.cmake
  ${CMAKE_CURRENT_LIST_DIR}/vesk_check_tests.cmake
  ${CMAKE_CURRENT_LIST_DIR}/vesk_generate_docs.cmake
  DESTINATION ${VESK_PACKAGE_DIR})

# pkg-config files, one per library, read from the targets: a project library linked publicly
# is required (at this very version), threads are -pthread. The libraries are static archives
# unless BUILD_SHARED_LIBS says otherwise, and a plain `pkg-config --libs` must then give all
# they need; only beside a shared library do their own needs go to Libs.private.
set(vesk_pc_description_text "UTF-8 decoding and the escaped rendering of texts")
set(vesk_pc_description_args "Declarative command-line argument parser of vesk-cli")
set(vesk_pc_description_gen "Completions, manual pages and a Markdown reference from vesk-cli declarations")
set(vesk_pc_description_checks "Check runner of vesk-cli: a thread per check, libtest-style reports")
set(vesk_pc_description_checks_main "A main that runs the checks a program declared with vesk-checks")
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
  # pkg-config's names are words joined by hyphens: vesk-checks-main.
  string(REPLACE "_" "-" module "vesk-${name}")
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
  string(APPEND content "Name: ${module}\n" "Description: ${vesk_pc_description_${name}}\n"
                        "URL: ${PROJECT_HOMEPAGE_URL}\n" "Version: ${PROJECT_VERSION}\n")
  if(requires)
    string(APPEND content "Requires: ${requires}\n")
  endif()
  string(APPEND content "Cflags: -I\${includedir}\n" "Libs: ${libs}\n")
  if(libs_private)
    string(APPEND content "Libs.private: ${libs_private}\n")
  endif()
  set(template ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${module}.pc.in)
  file(GENERATE OUTPUT ${template} CONTENT "${content}")
  list(APPEND vesk_pc_templates ${template})
endforeach()
install(CODE "set(VESK_PC_TEMPLATES \"${vesk_pc_templates}\")
set(VESK_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
set(VESK_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_pkg_config.cmake)

# The programs on the path, with their pages and completions. cli_parse, the self-check of the
# grammar, is a test harness and not a command: it installs beside the libraries, its generic
# name kept off the path, and its page and completions, which would serve a command on the
# path, stay in the build tree.
set(vesk_programs)
foreach(row IN ITEMS "vesk:${CMAKE_INSTALL_BINDIR}" "vesk-probe:${CMAKE_INSTALL_BINDIR}"
                     "cli_parse:${CMAKE_INSTALL_LIBEXECDIR}/vesk-cli")
  string(REPLACE ":" ";" row ${row})
  list(GET row 0 tool)
  list(GET row 1 destination)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${destination})
    list(APPEND vesk_programs ${destination}/${tool})
  endif()
endforeach()

if(TARGET vesk-generated)
  get_target_property(generated vesk-generated VESK_OUTPUT_DIR)
  install(FILES ${generated}/bash-completion/completions/vesk
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${generated}/zsh/site-functions/_vesk
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES ${generated}/fish/vendor_completions.d/vesk.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

  # The pages compressed, as Debian's man expects them: vesk's pages that vesk-gen writes, and
  # vesk-probe's. They are rewritten whenever vesk-gen's are.
  set(pages ${generated}/man/man1/vesk.1 ${generated}/man/man1/vesk-*.1)
  set(page_depends ${generated}/stamp)
  if(TARGET vesk-probe)
    get_target_property(probe_page vesk-probe VESK_MANUAL_PAGE)
    list(APPEND pages ${probe_page})
    list(APPEND page_depends ${probe_page})
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man-installed/man1)
  add_custom_command(
    OUTPUT ${compressed}/stamp
    COMMAND ${CMAKE_COMMAND} -DOUT=${compressed} -P ${CMAKE_CURRENT_LIST_DIR}/gzip_pages.cmake
            -- ${pages}
    DEPENDS ${page_depends} ${CMAKE_CURRENT_LIST_DIR}/gzip_pages.cmake
    COMMENT "Compressing the manual pages that install"
    VERBATIM)
  add_custom_target(vesk-installed-pages ALL DEPENDS ${compressed}/stamp)
  add_dependencies(vesk-installed-pages vesk-generated)
  install(DIRECTORY ${compressed}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          FILES_MATCHING PATTERN "*.1.gz")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Installed with the prefix /usr, plus what only a Debian package carries
# (packaging/ holds its texts): the changelog, and the lintian overrides of the choices made on
# purpose.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk-cli)
set(CPACK_PACKAGE_VENDOR "vesk-cli")
set(CPACK_PACKAGE_CONTACT "vesk-cli developers <vesk-cli@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description)
# The tools need nothing at run time; the libraries need a C++20 compiler whose standard
# library is at least the one they were built with (GCC 12's).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++ (>= 4:12) | clang (>= 1:14)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
if(NOT VESK_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# Stripped as Debian strips its packages. The debug information is left out: the dbgsym
# package CPack makes (CPACK_DEBIAN_DEBUGINFO_PACKAGE) lists the build's own paths in its
# md5sums, which lintian refuses; the build tree keeps it.
set(CPACK_STRIP_FILES ON)
set(CPACK_VESK_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_staged.cmake)

# What only the package carries, laid out from its root.
set(debian ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(debian_share ${debian}${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR})
file(REMOVE_RECURSE ${debian})
file(MAKE_DIRECTORY ${debian_share}/doc/${CPACK_PACKAGE_NAME})
vesk_source_date(vesk_changelog_date %cD "%a, %d %b %Y %H:%M:%S +0000")
if(vesk_changelog_date STREQUAL "")
  string(TIMESTAMP vesk_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
# A version without a Debian revision makes the package native: its changelog is changelog.gz.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog
                OUTPUT_FILE ${debian_share}/doc/${CPACK_PACKAGE_NAME}/changelog.gz
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the package's changelog")
endif()
if(VESK_STATIC)
  set(overrides "# Linked statically on purpose: they start several times faster (README.md, The Debian package).\n")
  string(REGEX REPLACE "^/" "" root ${CPACK_PACKAGING_INSTALL_PREFIX})
  foreach(program IN LISTS vesk_programs)
    string(APPEND overrides "${CPACK_PACKAGE_NAME}: statically-linked-binary [${root}/${program}]\n")
  endforeach()
  file(WRITE ${debian_share}/lintian/overrides/${CPACK_PACKAGE_NAME} ${overrides})
endif()
set(CPACK_INSTALLED_DIRECTORIES "${debian};.")
include(CPack)
