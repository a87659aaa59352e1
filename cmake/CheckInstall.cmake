# CTest `install`: installs the build into a fresh prefix and starts the installed binary
# headless, which must read the content installed beside it, not the source tree's.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
set(files bin/brickvale share/brickvale/balance.json share/brickvale/settings.json
    share/brickvale/sprites/gameIcons/gameIcon_Korvid.png share/applications/brickvale.desktop
    share/metainfo/example.brickvale.Brickvale.metainfo.xml share/man/man6/brickvale.6.gz
    bin/brickvale-server etc/brickvale-server/settings.json
    lib/systemd/system/brickvale-server.service lib/sysusers.d/brickvale-server.conf)
foreach(size 48 64 128 256 512)
    list(APPEND files share/icons/hicolor/${size}x${size}/apps/brickvale.png)
endforeach()
foreach(file ${files})
    if(NOT EXISTS ${WORK_DIR}/prefix/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# Each icon is drawn at the size of its folder (a PNG's width and height are the two 32-bit
# numbers at byte 16).
foreach(size 48 64 128 256 512)
    file(READ ${WORK_DIR}/prefix/share/icons/hicolor/${size}x${size}/apps/brickvale.png header
         OFFSET 16 LIMIT 8 HEX)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex_size ${hex_size})
    string(LENGTH ${hex_size} digits)
    math(EXPR padding "8 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    if(NOT header STREQUAL "${zeros}${hex_size}${zeros}${hex_size}")
        message(FATAL_ERROR "the ${size}x${size} icon is not ${size} pixels square (${header})")
    endif()
endforeach()
# Installed into a folder, the service must run from it and keep its data there, not in the
# system's /etc and /var.
file(STRINGS ${WORK_DIR}/prefix/lib/systemd/system/brickvale-server.service command
     REGEX "^ExecStart=")
if(NOT command STREQUAL "ExecStart=${WORK_DIR}/prefix/bin/brickvale-server --host 127.0.0.1 --port 8787 --data-dir ${WORK_DIR}/prefix/var/lib/brickvale-server --settings ${WORK_DIR}/prefix/etc/brickvale-server/settings.json")
    message(FATAL_ERROR "the unit does not run the installed server on the installed files: ${command}")
endif()
execute_process(COMMAND ${WORK_DIR}/prefix/bin/brickvale --headless --frames 120 --seed 1
                        --data-dir ${WORK_DIR}/data
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
set(log "${out}${err}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${result}):\n${log}")
endif()
if(NOT log MATCHES "Content from ${WORK_DIR}/prefix/share/brickvale")
    message(FATAL_ERROR "the installed game did not read its installed content:\n${log}")
endif()
if(log MATCHES "Resources: no ")
    message(FATAL_ERROR "the installed game misses content:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
