# Adds ${dir} when it has a CMakeLists.txt, else each direct subfolder that has one, recursing.
# With NESTED, subfolders are visited even below a folder that has its own CMakeLists.txt (test
# and benchmark folders: one suite a folder, none adds its children itself).
function(quarzo_add_subdirectories_of dir)
  cmake_parse_arguments(A "NESTED" "" "" ${ARGN})
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  set(nested "")
  if(A_NESTED)
    set(nested NESTED)
  endif()
  if(EXISTS ${path}/CMakeLists.txt)
    add_subdirectory(${path})
    if(NOT A_NESTED)
      return()
    endif()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${path}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      get_filename_component(leaf ${child} NAME)
      quarzo_add_subdirectories_of(${dir}/${leaf} ${nested})
    endif()
  endforeach()
endfunction()

# quarzo_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A GoogleTest executable whose cases CTest discovers one by one. Each case carries its suite's
# folder under tests/ as a label ("src/data"), so `ctest -L` runs the suites of some folders.
function(quarzo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  quarzo_use_source_tree_assets(${name})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${folder})
endfunction()

# quarzo_use_source_tree_assets(TARGET): a test or benchmark binary, which runs from the build
# tree, reads the source tree's assets when nothing else names a folder (Resources::chooseRoot);
# QUARZO_ASSETS_DIR names them in its own sources too. Never for the game or the server, whose
# installed binaries must not carry a source path.
function(quarzo_use_source_tree_assets target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/SourceTreeAssets.cpp)
  target_compile_definitions(${target} PRIVATE QUARZO_ASSETS_DIR="${QUARZO_ASSETS_DIR}")
endfunction()

# quarzo_folder_needs(GAME|SERVER...): the rest of the calling folder's CMakeLists.txt is skipped
# unless each named part is built (QUARZO_BUILD_<part>). For test and benchmark folders, whose
# targets link the part's libraries. A macro, so that its return() leaves the calling folder.
macro(quarzo_folder_needs)
  foreach(quarzo_part ${ARGN})
    if(NOT QUARZO_BUILD_${quarzo_part})
      file(RELATIVE_PATH quarzo_folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
      message(VERBOSE "Quarzo: ${quarzo_folder} skipped: QUARZO_BUILD_${quarzo_part} is off")
      return()
    endif()
  endforeach()
endmacro()

# One line saying what this configuration builds.
function(quarzo_report_configuration)
  set(parts "")
  if(QUARZO_BUILD_GAME)
    list(APPEND parts "game")
  endif()
  if(QUARZO_BUILD_SERVER)
    if(QUARZO_WITH_POSTGRESQL)
      list(APPEND parts "server (SQLite, PostgreSQL)")
    else()
      list(APPEND parts "server (SQLite only)")
    endif()
  endif()
  foreach(extra TESTS BENCHMARKS TOOLS)
    if(QUARZO_BUILD_${extra})
      string(TOLOWER ${extra} name)
      list(APPEND parts ${name})
    endif()
  endforeach()
  if(QUARZO_MAN_PAGES AND (QUARZO_BUILD_GAME OR QUARZO_BUILD_SERVER))
    list(APPEND parts "man pages")
  endif()
  list(JOIN parts ", " parts)
  message(STATUS "Quarzo ${PROJECT_VERSION}: building ${parts}")
endfunction()
