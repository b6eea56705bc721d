# Folders pick up their own sources: a new .cpp/.h in a folder (or a new folder) is built
# without editing any CMake file. CONFIGURE_DEPENDS re-runs the globs at build time.
function(sky_add_folder_sources target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Top-level folders that hold game components: every folder of the project except these.
set(SKY_NOT_COMPONENT_FOLDERS engine game tests bench fuzz web cmake content docs scripts build)

function(sky_component_folders out)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/*)
  set(folders)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry} AND NOT entry MATCHES "^\\."
       AND NOT entry IN_LIST SKY_NOT_COMPONENT_FOLDERS)
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
