# Folders pick up their own sources: a new .cpp/.h in a folder (or a new folder) is built
# without editing any CMake file. CONFIGURE_DEPENDS re-runs the globs at build time.
function(sky_add_folder_sources target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Top-level folders that hold game components: every folder of the project except these, and
# except any folder that holds a build tree, whatever its name (`cmake -B b`): a build tree has
# its CMakeCache.txt, or, while this one is first configured, is this build's folder.
set(SKY_NOT_COMPONENT_FOLDERS engine game tests bench fuzz web cmake content docs scripts build)

function(sky_component_folders out)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/*)
  set(folders)
  foreach(entry ${entries})
    set(dir ${PROJECT_SOURCE_DIR}/${entry})
    if(NOT IS_DIRECTORY ${dir} OR entry MATCHES "^\\." OR entry IN_LIST SKY_NOT_COMPONENT_FOLDERS)
      continue()
    endif()
    cmake_path(IS_PREFIX dir ${CMAKE_BINARY_DIR} NORMALIZE holdsThisBuild)
    file(GLOB_RECURSE caches ${dir}/CMakeCache.txt)
    if(holdsThisBuild OR caches)
      continue()
    endif()
    list(APPEND folders ${entry})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
