# `cmake --install build [--prefix DIR]`: the game where a desktop looks for it. The binary in
# bin/, its content in share/brickvale/, the menu entry and its 256-pixel icon. The binary
# finds its content through the path from bin/ to share/brickvale/, built into the engine, so
# any prefix works.
include(GNUInstallDirs)
file(RELATIVE_PATH BV_INSTALLED_CONTENT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/brickvale)
target_compile_definitions(bv_engine PRIVATE
    BV_INSTALLED_CONTENT_FROM_BIN="${BV_INSTALLED_CONTENT_FROM_BIN}")

install(TARGETS brickvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BV_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brickvale)
install(FILES dist/brickvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BV_CONTENT_DIR}/sprites/icons/brickvale.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
