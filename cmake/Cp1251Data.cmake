# vz_install_cp1251(<target-dir-in-install> <utf8 files...>)
# Converts readable UTF-8 data files to Windows-1251 at build time (iconv from libc-bin)
# and installs the converted copies. A character the code page lacks fails the build.
find_program(VZ_ICONV iconv REQUIRED)
add_custom_target(vz_data ALL)
function(vz_install_cp1251 destination)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    set(out ${PROJECT_BINARY_DIR}/cp1251/${rel})
    get_filename_component(outdir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${VZ_ICONV} -f UTF-8 -t CP1251 ${abs} -o ${out}
      DEPENDS ${abs} VERBATIM)
    string(MAKE_C_IDENTIFIER ${rel} tgt)
    add_custom_target(cp1251_${tgt} DEPENDS ${out})
    add_dependencies(vz_data cp1251_${tgt})
    install(FILES ${out} DESTINATION ${destination})
  endforeach()
endfunction()
