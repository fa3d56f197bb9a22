# The build tree lays the source assets where an install puts them, as seen from the game's
# executable, so build/src/quarzo runs as an installed one does and no source path is built in.
if(TARGET quarzo)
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
