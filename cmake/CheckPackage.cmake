# CTest `package`: makes the two Debian packages into a scratch folder and looks inside them:
# the game in /usr/games with its menu entry, icons and metainfo, its libraries as
# dependencies; the server with its unit running it as its own user on /etc and /var/lib, its
# settings kept as a configuration file, its maintainer scripts; and nothing anywhere else.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckPackage.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result}):\n${out}${err}")
endif()

# dpkg-deb OPTION <the package's file> ARGS... into out_var.
function(read_package package out_var option)
    file(GLOB deb ${WORK_DIR}/${package}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "no package ${package} in ${WORK_DIR}")
    endif()
    execute_process(COMMAND dpkg-deb ${option} ${deb} ${ARGN} OUTPUT_VARIABLE text
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb ${option} ${deb} ${ARGN} failed")
    endif()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(expect text what)
    foreach(wanted ${ARGN})
        string(FIND "${text}" "${wanted}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${what} lacks \"${wanted}\":\n${text}")
        endif()
    endforeach()
endfunction()

# Every file of a package lies under one of its allowed roots.
function(expect_only_under package)
    read_package(${package} listing --contents)
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line ${lines})
        string(REGEX REPLACE "^.* \\./" "/" path "${line}")
        if(path STREQUAL "/" OR path MATCHES "/$")
            continue()
        endif()
        set(allowed FALSE)
        foreach(root ${ARGN})
            string(FIND "${path}" "${root}" at)
            if(at EQUAL 0)
                set(allowed TRUE)
            endif()
        endforeach()
        if(NOT allowed)
            message(FATAL_ERROR "${package} puts ${path} outside ${ARGN}")
        endif()
    endforeach()
    set(listing "${listing}" PARENT_SCOPE)
endfunction()

expect_only_under(brickvale /usr/games/brickvale /usr/share/brickvale/ /usr/share/applications/
                  /usr/share/icons/hicolor/ /usr/share/metainfo/ /usr/share/man/man6/
                  /usr/share/doc/brickvale/)
set(game_files ./usr/games/brickvale ./usr/share/brickvale/balance.json
    ./usr/share/applications/brickvale.desktop
    ./usr/share/metainfo/example.brickvale.Brickvale.metainfo.xml
    ./usr/share/man/man6/brickvale.6.gz ./usr/share/doc/brickvale/copyright)
foreach(size 48 64 128 256 512)
    list(APPEND game_files ./usr/share/icons/hicolor/${size}x${size}/apps/brickvale.png)
endforeach()
expect("${listing}" "the game's package" ${game_files})
read_package(brickvale depends --field Depends)
expect("${depends}" "the game's dependencies" libsdl2-2.0-0 libsdl2-image libsdl2-ttf
       libsdl2-mixer libbox2d libcurl4 libsqlite3 fonts-dejavu-core)

expect_only_under(brickvale-server /usr/bin/brickvale-server /etc/brickvale-server/
                  /lib/systemd/system/brickvale-server.service
                  /usr/lib/sysusers.d/brickvale-server.conf /usr/share/man/man1/
                  /usr/share/doc/brickvale-server/)
expect("${listing}" "the server's package" ./usr/bin/brickvale-server
       ./etc/brickvale-server/settings.json ./lib/systemd/system/brickvale-server.service
       ./usr/lib/sysusers.d/brickvale-server.conf ./usr/share/man/man1/brickvale-server.1.gz)
read_package(brickvale-server depends --field Depends)
expect("${depends}" "the server's dependencies" adduser libsqlite3 libssl3 libpq5 libhiredis)

file(GLOB server_deb ${WORK_DIR}/brickvale-server_*.deb)
set(unpacked ${WORK_DIR}/server)
execute_process(COMMAND dpkg-deb -R ${server_deb} ${unpacked} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -R ${server_deb} failed")
endif()
file(READ ${unpacked}/lib/systemd/system/brickvale-server.service unit)
expect("${unit}" "the server's unit" "\nUser=brickvale-server\n"
       "\nExecStart=/usr/bin/brickvale-server --host 127.0.0.1 --port 8787 --data-dir /var/lib/brickvale-server --settings /etc/brickvale-server/settings.json\n"
       "\nStateDirectory=brickvale-server\n")
file(READ ${unpacked}/DEBIAN/conffiles conffiles)
expect("${conffiles}" "the server's configuration files" /etc/brickvale-server/settings.json)
foreach(script postinst prerm postrm)
    if(NOT EXISTS ${unpacked}/DEBIAN/${script})
        message(FATAL_ERROR "the server's package has no ${script}")
    endif()
endforeach()
file(READ ${unpacked}/DEBIAN/postinst postinst)
expect("${postinst}" "the server's postinst" "adduser --system" "/var/lib/brickvale-server")
file(REMOVE_RECURSE ${WORK_DIR})
