# vz_install_program(<target> <destination>)
# Installs an executable. A stripped install (the package's) also drops its .comment section,
# the compilers' version strings, as Debian's own packages do.
function(vz_install_program target destination)
  install(TARGETS ${target} DESTINATION ${destination})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${file}\"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"objcopy could not remove .comment from \${file}\")
      endif()
    endif()")
endfunction()
