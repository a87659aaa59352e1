# `make package` (cmake --build build --target package): two Debian packages from the install
# components of cmake/Install.cmake, `brickvale` (the game) and `brickvale-server` (its game
# services as a system service). Installed to /usr with DESTDIR, so the server's files land in
# /etc, /lib/systemd/system and /var/lib as cmake/InstallServerFiles.cmake places them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brickvale developers")
set(CPACK_PACKAGE_CONTACT "The Brickvale developers <support@brickvale.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://brickvale.example/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, as dpkg-shlibdeps finds them (SDL2 and its image, font and
# sound parts, box2d, OpenSSL, curl, SQLite, fmt, spdlog and the C++ run-time).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME brickvale)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The font is read as a file, not linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "six block-puzzle games under one meta-game\nBrickvale gathers six block-puzzle games (Korvid, Zibba, Dravik, Lantoro,\nOstrel and Murrel) with tasks, boxes, upgrades and levels between them.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brickvale-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "game services for Brickvale\nThe web services of the Brickvale game: profile upload, records with the\nleader list, the block check, the minimum version, the configuration\ndownload and the signed server time. Runs as a systemd service under its own\nsystem user, with its data in /var/lib/brickvale-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/dist/debian/brickvale-server/postinst
    ${CMAKE_SOURCE_DIR}/dist/debian/brickvale-server/prerm
    ${CMAKE_SOURCE_DIR}/dist/debian/brickvale-server/postrm
    ${CMAKE_SOURCE_DIR}/dist/debian/brickvale-server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
