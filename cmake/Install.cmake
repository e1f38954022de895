# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, under any prefix. The desktop finds the
# entry, the icons and the metainfo by the application id; the program
# reads the help page and the release notes from the data folder
# share/talvenik when the folder it runs in has none of its own.

include(GNUInstallDirs)

set(TALVENIK_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/talvenik)

add_subdirectory(${PROJECT_SOURCE_DIR}/desktop ${PROJECT_BINARY_DIR}/desktop)

# The programs are defined in their own folders; install() reaches them from here.
foreach(program IN ITEMS talvenik talvenik-cli)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# talvenik-cli's shell completions, written by the build (cli/CMakeLists.txt),
# where each shell's completion loader looks for them by the command's name.
if(TARGET talvenik_cli_completion_files)
    install(FILES ${TALVENIK_COMPLETION_DIR}/bash/talvenik-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${TALVENIK_COMPLETION_DIR}/zsh/_talvenik-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES ${TALVENIK_COMPLETION_DIR}/fish/talvenik-cli.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()

# WAV playback, a private module that the program loads with its first sound.
if(TARGET talvenik_sound_module)
    get_target_property(sound_module_dir talvenik_sound_module TALVENIK_INSTALL_DIR)
    install(TARGETS talvenik_sound_module
            LIBRARY DESTINATION ${sound_module_dir}
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# The alarm chime, synthesised by the build, where the program looks for it.
if(TARGET talvenik_chime)
    get_target_property(chime_file talvenik_chime TALVENIK_CHIME_FILE)
    get_target_property(chime_dir talvenik_chime TALVENIK_INSTALL_DIR)
    install(FILES ${chime_file} DESTINATION ${chime_dir})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/desktop/${TALVENIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${TALVENIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TALVENIK_ICON_SIZES)
    install(FILES ${TALVENIK_ICON_DIR}/${size}x${size}/apps/${TALVENIK_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${TALVENIK_ICON_DIR}/scalable/apps/${TALVENIK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/manual.htm ${PROJECT_SOURCE_DIR}/resources/about.txt
        DESTINATION ${TALVENIK_DATA_DESTINATION})
install(FILES ${TALVENIK_MAN_DIR}/talvenik.1.gz ${TALVENIK_MAN_DIR}/talvenik-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, in the machine-readable form that Debian tools read.
set(TALVENIK_MAINTAINER "The TALVENIK developers <maintainers@talvenik.example>")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: talvenik
Upstream-Contact: ${TALVENIK_MAINTAINER}
Source: ${TALVENIK_PROGRAM_PAGE}

Files: *
Copyright: 2026 The TALVENIK developers
License: Expat
 ${license_text}
" @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
