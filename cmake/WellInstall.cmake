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

# The install tests install a build into a temporary prefix and start the
# installed game there: this build in its own layout, and a build of the game
# alone in Debian's games layout (programs in games/, data in share/games/),
# made in a folder beside this build (unsanitized: it checks the layout).
function(well_install_test)
  set(script ${CMAKE_SOURCE_DIR}/tests/install/installed_game.sh)
  add_test(NAME install.InstalledGameRunsHeadless
           COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DATAROOTDIR})
  set_tests_properties(install.InstalledGameRunsHeadless PROPERTIES LABELS "install")
  if(WELL_SANITIZE)
    return()
  endif()

  set(games ${CMAKE_BINARY_DIR}/games-layout)
  add_test(NAME install.GameAloneBuildsInGamesLayout
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/game_alone.sh ${CMAKE_SOURCE_DIR} ${games}
                   -G "${CMAKE_GENERATOR}" -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                   -DWELL_WERROR=${WELL_WERROR} -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games)
  set_tests_properties(install.GameAloneBuildsInGamesLayout PROPERTIES
                       LABELS "install" FIXTURES_SETUP games_layout PROCESSORS 4 TIMEOUT 1200)
  add_test(NAME install.InstalledGameRunsHeadlessInGamesLayout
           COMMAND bash ${script} ${games} games share/games share)
  set_tests_properties(install.InstalledGameRunsHeadlessInGamesLayout PROPERTIES
                       LABELS "install" FIXTURES_REQUIRED games_layout)
endfunction()
