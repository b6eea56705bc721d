# Folders pick up their own sources: a new .cpp/.h in a folder (or a new folder) is built
# without editing any CMake file. CONFIGURE_DEPENDS re-runs the globs at build time.
function(sky_add_folder_sources target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# The windowed player, which needs the desktop's window, drawing and sound backends (engine/
# leaves those out of the web build itself). The WebAssembly build leaves it out: it plays headless.
set(SKY_DESKTOP_ONLY game/Player.cpp game/Player.h)

function(sky_drop_desktop_only list_var)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  set(kept)
  foreach(file ${${list_var}})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    set(drop FALSE)
    foreach(prefix ${SKY_DESKTOP_ONLY})
      string(FIND "${rel}" "${prefix}" at)
      if(at EQUAL 0)
        set(drop TRUE)
      endif()
    endforeach()
    if(NOT drop)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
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
