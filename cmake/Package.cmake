# SPDX-License-Identifier: MIT
# `make package` (cpack -G DEB in the build folder) turns the install rules of
# Install.cmake into a Debian package for /usr. Libraries come from Debian and
# are declared, never bundled.

set(TALVENIK_PACKAGE_VERSION 0.4a)
set(TALVENIK_PACKAGE_DATE "Sun, 20 Dec 2026 12:00:00 +0000")

# A native package carries its own changelog, compressed like the manual pages.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/changelog CONTENT
"talvenik (@TALVENIK_PACKAGE_VERSION@) unstable; urgency=medium

  * Installable: desktop menu entry, theme icons, AppStream metainfo, help
    page, release notes and manual pages.
  * The desktop entry starts the program in the per-user folder.

 -- @TALVENIK_MAINTAINER@  @TALVENIK_PACKAGE_DATE@
" @ONLY)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_BINARY_DIR}/package/changelog
            ${PROJECT_BINARY_DIR}/package/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/package/changelog
    COMMENT "Compressing the package changelog"
    VERBATIM)
add_custom_target(talvenik_package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvenik)
set(CPACK_PACKAGE_VERSION ${TALVENIK_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The TALVENIK developers")
set(CPACK_PACKAGE_CONTACT "${TALVENIK_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TALVENIK_PROGRAM_PAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "section ID calculator with a mag feed timer")
# Debian wants the long description in lines that fit an 80-column terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "In an online action role-playing game every character belongs to one of ten"
    "section IDs, fixed by the character's name. Type a name and TALVENIK shows"
    "its section ID in the ID's colour, the drop ratio of twelve weapon classes,"
    "a remark, the favoured appraisal bonus and the rare items of the ID."
    ""
    "It also offers a mag feed interval timer with sound alerts, a data sheet of"
    "23 reference texts, an element list, and talvenik-cli, which gives the same"
    "data to scripts and terminals. The program's texts are in Japanese.")

set(CPACK_DEBIAN_PACKAGE_VERSION ${TALVENIK_PACKAGE_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVENIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by name at run time, so dpkg-shlibdeps cannot see them: the dialog
# font's stand-in, the toolkit's Japanese texts, the sound back end for WAV
# alerts, and the opener that the help page and web links go through.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
