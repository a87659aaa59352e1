# Run by `cmake --install` (through install(SCRIPT)): the server's settings, systemd unit and
# sysusers.d entry, written for the prefix being installed to. Installed to /usr (the Debian
# package) they go where the system keeps them: /etc, /lib/systemd/system, data in
# /var/lib/brickvale-server. Into any other prefix everything stays under it, so an install
# into a scratch folder touches nothing outside.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
    set(etc_dir /etc)
    set(unit_dir /lib/systemd/system)
    set(data_dir /var/lib/brickvale-server)
    set(state_lines "StateDirectory=brickvale-server\nStateDirectoryMode=0750")
else()
    set(etc_dir ${prefix}/etc)
    set(unit_dir ${prefix}/lib/systemd/system)
    set(data_dir ${prefix}/var/lib/brickvale-server)
    set(state_lines "ReadWritePaths=${data_dir}")
endif()
set(settings_file ${etc_dir}/brickvale-server/settings.json)
set(BV_SERVER_COMMAND "${prefix}/${BV_INSTALL_BINDIR}/brickvale-server --host 127.0.0.1 --port 8787 --data-dir ${data_dir} --settings ${settings_file}")
set(BV_SERVER_DATA_DIR ${data_dir})

# Two installs may run at once (CPack and the install test): each writes its own copies.
string(MD5 tag "$ENV{DESTDIR}${prefix}")
set(work ${BV_BUILD_DIR}/dist/server-${tag})
configure_file(${BV_SOURCE_DIR}/dist/brickvale-server.service.in
               ${work}/brickvale-server.service.in @ONLY)
file(READ ${work}/brickvale-server.service.in unit)
string(REPLACE "StateDirectory=brickvale-server\nStateDirectoryMode=0750" "${state_lines}" unit
       "${unit}")
file(WRITE ${work}/brickvale-server.service "${unit}")
configure_file(${BV_SOURCE_DIR}/dist/brickvale-server.sysusers.in ${work}/brickvale-server.conf
               @ONLY)

file(INSTALL ${BV_SOURCE_DIR}/content/settings.json DESTINATION ${etc_dir}/brickvale-server)
file(INSTALL ${work}/brickvale-server.service DESTINATION ${unit_dir})
file(INSTALL ${work}/brickvale-server.conf DESTINATION ${prefix}/lib/sysusers.d)
