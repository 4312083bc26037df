# Run by `cmake --install`: writes the pkg-config files for the prefix being installed to.
# Set before it: VESK_PC_TEMPLATES, the files made when configuring, with @prefix@, @libdir@
# and @includedir@ left open; VESK_PC_LIBDIR and VESK_PC_INCLUDEDIR, the folders below the
# prefix (or absolute ones).

set(prefix "${CMAKE_INSTALL_PREFIX}")
foreach(dir IN ITEMS libdir includedir)
  string(TOUPPER ${dir} var)
  if(IS_ABSOLUTE "${VESK_PC_${var}}")
    set(${dir} "${VESK_PC_${var}}")
  else()
    set(${dir} "\${prefix}/${VESK_PC_${var}}")
  endif()
endforeach()
string(REPLACE "\${prefix}" "${prefix}" destination "${libdir}/pkgconfig")

# Each prefix has a folder of its own, so that installs to two prefixes at once do not write
# the same files.
string(MD5 key "${prefix}")
set(files)
foreach(template IN LISTS VESK_PC_TEMPLATES)
  get_filename_component(folder ${template} DIRECTORY)
  get_filename_component(name ${template} NAME_WLE)
  configure_file(${template} ${folder}/${key}/${name} @ONLY)
  list(APPEND files ${folder}/${key}/${name})
endforeach()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES ${files})
