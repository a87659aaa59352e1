# CTest `install`: installs the build into a fresh prefix and starts the installed binary
# headless, which must read the content installed beside it, not the source tree's.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
foreach(file bin/brickvale share/brickvale/balance.json share/brickvale/settings.json
        share/brickvale/sprites/gameIcons/gameIcon_Korvid.png
        share/applications/brickvale.desktop share/icons/hicolor/256x256/apps/brickvale.png)
    if(NOT EXISTS ${WORK_DIR}/prefix/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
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
