# What `cmake --install` puts where: the program, its assets under
# share/well/assets (where the program looks for them, relative to itself),
# and the desktop entry, icon and AppStream metainfo a desktop and a software
# centre read.
install(TARGETS well RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/well/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/jp.well.omu.metainfo.xml.in ${CMAKE_BINARY_DIR}/jp.well.omu.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/jp.well.omu.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A test installs the build into a temporary prefix and starts the installed game there.
function(well_install_test)
  add_test(NAME install.InstalledGameRunsHeadless
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_game.sh ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR})
  set_tests_properties(install.InstalledGameRunsHeadless PROPERTIES LABELS "install")
endfunction()
