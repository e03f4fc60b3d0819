# What `cmake --install` puts where: the program, its assets under
# DATADIR/well/assets (where the program looks for them, relative to itself;
# the folders' READMEs are for developers and stay behind), and the desktop
# entry, icon and AppStream metainfo under DATAROOTDIR, where desktops and
# software centres look even when DATADIR is another folder (Debian's
# share/games).
install(TARGETS well RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/well/assets
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.metainfo.xml.in ${CMAKE_BINARY_DIR}/jp.well.omu.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/jp.well.omu.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The install test installs this build into a temporary prefix and starts the
# installed game there, in the layout this build was configured with (`./dev
# test` gives its sanitizer tree Debian's games layout, so both are checked).
# A second test configures the game alone beside this build, as a packager
# does, and checks that its default target builds nothing but the game.
function(well_install_test)
  add_test(NAME install.InstalledGameRunsHeadless
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_game.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DATAROOTDIR})
  add_test(NAME install.GameAloneBuildsNoDeveloperTools
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/game_alone.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/game-alone
                   -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
  set_tests_properties(install.InstalledGameRunsHeadless install.GameAloneBuildsNoDeveloperTools PROPERTIES LABELS "install")
endfunction()
