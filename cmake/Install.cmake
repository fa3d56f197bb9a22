# The install tree, in the usual layout under the prefix:
#   bin/quarzo, bin/quarzo-server
#   share/quarzo/                     the assets (the game finds them from bin/ at run time)
#   share/applications/quarzo.desktop, share/icons/hicolor/<size>/apps/quarzo.png
#   share/man/man6/quarzo.6.gz, share/man/man1/quarzo-server.1.gz
# The game's text is drawn with DejaVu Sans from the system (fonts-dejavu-core), not shipped.

if(TARGET quarzo)
  install(TARGETS quarzo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${QUARZO_INSTALL_ASSETS_DIR}
    PATTERN README.md EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/quarzo.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # The build tree lays the source assets where an install puts them, as seen from the game's
  # executable, so build/src/quarzo runs as an installed one does and no source path is built in.
  get_target_property(quarzo_exe_dir quarzo RUNTIME_OUTPUT_DIRECTORY)
  if(NOT quarzo_exe_dir)
    get_target_property(quarzo_exe_dir quarzo BINARY_DIR)
  endif()
  cmake_path(APPEND quarzo_exe_dir ${QUARZO_ASSETS_FROM_EXE} OUTPUT_VARIABLE quarzo_assets_link)
  cmake_path(NORMAL_PATH quarzo_assets_link)
  cmake_path(GET quarzo_assets_link PARENT_PATH quarzo_assets_link_parent)
  file(MAKE_DIRECTORY ${quarzo_assets_link_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${quarzo_assets_link} SYMBOLIC)
endif()

if(TARGET quarzo-server)
  install(TARGETS quarzo-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Man pages made from each program's --help and --version by help2man when it is built, with the
# sections --help has no room for (environment, examples) from packaging/<program>.h2m.
if(QUARZO_MAN_PAGES)
  set(quarzo_man_pages "")
  foreach(page "quarzo|6|a 3D basketball shooting game"
               "quarzo-server|1|the Quarzo game server")
    string(REPLACE "|" ";" page "${page}")
    list(GET page 0 program)
    list(GET page 1 section)
    list(GET page 2 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page_file ${CMAKE_BINARY_DIR}/man/${program}.${section})
    add_custom_command(OUTPUT ${page_file}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${QUARZO_HELP2MAN} --no-info --section=${section} --name=${summary}
              --include=${CMAKE_SOURCE_DIR}/packaging/${program}.h2m
              --output=${page_file} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page_file}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/packaging/${program}.h2m
      COMMENT "Making the man page of ${program}"
      VERBATIM)
    list(APPEND quarzo_man_pages ${page_file}.gz)
    install(FILES ${page_file}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  if(quarzo_man_pages)
    add_custom_target(quarzo_man_pages ALL DEPENDS ${quarzo_man_pages})
  endif()
endif()
