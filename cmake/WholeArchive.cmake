# Component classes register themselves from static initialisers, so every object file of the
# libraries that hold them must reach the program, referenced or not.
function(sky_link_components target)
  target_link_libraries(${target} PRIVATE sky_game_components sky_engine)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_sky_engine WHOLE_ARCHIVE)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_sky_game_components WHOLE_ARCHIVE)
endfunction()

# CMake defines no WHOLE_ARCHIVE for the WebAssembly platform; its linker takes the same flags.
if(EMSCRIPTEN)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
