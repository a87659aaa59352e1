# `cmake --install build [--prefix DIR]`: the game and its services where a desktop and a
# system look for them, in two components (`game`, `server`; cmake/Package.cmake makes one
# Debian package of each):
#   game:   bin/brickvale (/usr/games/brickvale in the package), its content in
#           share/brickvale/, the menu entry, the icon in five sizes, the AppStream metainfo,
#           the manual page, the copyright and changelog
#   server: bin/brickvale-server, its settings, a systemd unit and a sysusers.d entry for its
#           own account, the manual page, the copyright and changelog
# The binary finds its content through the path from bin/ to share/brickvale/, built into the
# engine, so any prefix works.
include(GNUInstallDirs)
file(RELATIVE_PATH BV_INSTALLED_CONTENT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/brickvale)
target_compile_definitions(bv_engine PRIVATE
    BV_INSTALLED_CONTENT_FROM_BIN="${BV_INSTALLED_CONTENT_FROM_BIN}")

set(BV_APPSTREAM_ID example.brickvale.Brickvale)
# Where the pictures of dist/screenshots are published: software centres fetch them by URL.
set(BV_SCREENSHOT_URL "https://brickvale.example/screenshots/" CACHE STRING
    "Address the files of dist/screenshots are published under (ends in /)")
set(BV_APP_ICON_SIZES 48 64 128 256 512)

# Installed to /usr (the Debian package) the game goes to /usr/games as Debian keeps games;
# into any other prefix to bin/. Both are one folder below the prefix, so the path to the
# content built into the engine holds for either. The folder is chosen when installing,
# because `--prefix` and CPack name the prefix only then.
install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
                  set(BV_GAME_BINDIR games)
              else()
                  set(BV_GAME_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              endif()"
        COMPONENT game)
install(TARGETS brickvale RUNTIME DESTINATION "\${BV_GAME_BINDIR}" COMPONENT game)
install(DIRECTORY ${BV_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brickvale
        COMPONENT game)
install(FILES dist/brickvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)

# Each size of the icon is drawn at that size by the art code rather than scaled.
set(bv_icons)
foreach(size ${BV_APP_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brickvale.png)
    add_custom_command(OUTPUT ${icon} COMMAND make_pictures --app-icon ${size} ${icon}
                       DEPENDS make_pictures COMMENT "Drawing the ${size}-pixel icon" VERBATIM)
    list(APPEND bv_icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT game)
endforeach()
add_custom_target(app_icons ALL DEPENDS ${bv_icons})

configure_file(dist/${BV_APPSTREAM_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${BV_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${BV_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# The changelog as Debian wants it in each package's doc folder: compressed, without a time
# stamp, so that two builds of one tree give the same file.
set(bv_changelog ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${bv_changelog}
                   COMMAND sh -c "gzip -9n < '${CMAKE_SOURCE_DIR}/dist/debian/changelog' > '${bv_changelog}'"
                   DEPENDS ${CMAKE_SOURCE_DIR}/dist/debian/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${bv_changelog})
foreach(component game server)
    set(package brickvale)
    if(component STREQUAL "server")
        set(package brickvale-server)
    endif()
    install(FILES dist/debian/copyright ${bv_changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# Manual pages, compressed as Debian wants them.
foreach(page brickvale.6:game brickvale-server.1:server)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 name)
    list(GET page 1 component)
    string(REGEX REPLACE ".*\\." "" section ${name})
    set(compressed ${CMAKE_BINARY_DIR}/dist/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND sh -c "gzip -9n < '${CMAKE_SOURCE_DIR}/dist/man/${name}' > '${compressed}'"
                       DEPENDS ${CMAKE_SOURCE_DIR}/dist/man/${name} VERBATIM)
    list(APPEND bv_docs ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
            COMPONENT ${component})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${bv_docs})

if(TARGET brickvale-server)
    install(TARGETS brickvale-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT server)
    # The settings file, the unit and the account name paths that depend on the prefix the
    # install goes to, which `--prefix` and CPack choose only when installing.
    install(CODE "set(BV_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
                  set(BV_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
                  set(BV_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")"
            COMPONENT server)
    install(SCRIPT cmake/InstallServerFiles.cmake COMPONENT server)
endif()
