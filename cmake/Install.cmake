# What `cmake --install` puts where (GNUInstallDirs), and the Debian package made from it
# (`cpack -G DEB` in the build folder). Desktop builds only: the web build has its page.
include(GNUInstallDirs)

set(SKY_APP_ID org.skyguard.Skyguard)
install(TARGETS skyguard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game finds this folder from its own place: ../share/skyguard/content beside bin/.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyguard/content)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${SKY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${SKY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The page's shield icon, drawn by its own script at the sizes desktops look for in the hicolor theme.
find_program(SKY_NODE NAMES node nodejs REQUIRED)
set(icon_sizes 16 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${icon_sizes})
  set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${SKY_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${SKY_NODE} ${PROJECT_SOURCE_DIR}/web/page/make-icon.mjs ${icon} ${size}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/page/make-icon.mjs COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(skyguard_icons ALL DEPENDS ${icon_files})

# The package. Its dependencies on the libraries the program links are computed (shlibdeps);
# the window, GL and sound libraries are opened only when a window or a sound device is (see
# engine/platform/SharedLibrary.h), so no tool can see them in the program: they are named here,
# with the font the UI draws with.
set(CPACK_PACKAGE_NAME skyguard)
set(CPACK_PACKAGE_VENDOR "the Skyguard developers")
set(CPACK_PACKAGE_CONTACT "the Skyguard developers <skyguard@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "superhero action game for touch screens")
set(CPACK_PACKAGE_DESCRIPTION "The hero runs, flies, kicks and fires bolts through on-screen buttons and joysticks, across ten timed city missions.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libgles2, libegl1, libopenal1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
