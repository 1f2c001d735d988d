# `cmake --install` into the usual places and `cpack -G DEB` for Debian.
install(TARGETS vexo-player vexo-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(VEXO_MAINTAINER "Tamsel Vexo Player developers <support@tamsel-vexo.invalid>")

# Dates in the package (the changelog entry, the manual pages) are the
# release's, so that building the same tree twice gives the same files.
execute_process(COMMAND date -u -d "${VEXO_RELEASE_DATE}" +%s
                OUTPUT_VARIABLE VEXO_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "${VEXO_RELEASE_DATE}" -R
                OUTPUT_VARIABLE VEXO_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# --- documentation: copyright, changelog, manual pages -----------------------
set(VEXO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tamsel-vexo-player)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${VEXO_DOC_DIR})

# The package is made here, from this tree, by the program's own makers: a
# native package in Debian's terms, whose version is the project's and whose
# changelog is changelog.gz (changelog.Debian.gz belongs to a package made of
# someone else's release, and Debian's checker says so).
set(VEXO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${VEXO_PACKAGING_OUT}/changelog @ONLY)
# gzip -n: no name or time stamp in the header, so the file is the same on
# every build.
add_custom_command(
    OUTPUT ${VEXO_PACKAGING_OUT}/changelog.gz
    COMMAND gzip -9nkf changelog
    DEPENDS ${VEXO_PACKAGING_OUT}/changelog
    WORKING_DIRECTORY ${VEXO_PACKAGING_OUT}
    VERBATIM)
set(VEXO_PACKAGING_FILES ${VEXO_PACKAGING_OUT}/changelog.gz)
install(FILES ${VEXO_PACKAGING_OUT}/changelog.gz DESTINATION ${VEXO_DOC_DIR})

# The manual pages are written from each program's own --help at build time,
# so they say what the program says. help2man runs the program by its bare
# name (found through PATH) so that the usage line names it that way. A build
# only to run the player (scripts/run.sh) goes without them and without
# help2man.
option(VEXO_MANUAL_PAGES "Write the manual pages (needs help2man)" ON)
if(VEXO_MANUAL_PAGES)
    find_program(HELP2MAN help2man)
    if(NOT HELP2MAN)
        message(FATAL_ERROR "help2man is needed for the manual pages (scripts/setup.sh test installs it)")
    endif()
endif()
function(vexo_manual_page target summary)
    if(NOT VEXO_MANUAL_PAGES)
        return()
    endif()
    set(page ${VEXO_PACKAGING_OUT}/${target}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${target}>:/usr/bin:/bin"
                SOURCE_DATE_EPOCH=${VEXO_RELEASE_EPOCH} QT_QPA_PLATFORM=offscreen
                ${HELP2MAN} --no-info --section=1 --name=${summary}
                --version-string=${PROJECT_VERSION} --output=${page} ${target}
        COMMAND gzip -9nf ${page}
        DEPENDS ${target}
        WORKING_DIRECTORY ${VEXO_PACKAGING_OUT}
        COMMENT "Writing the manual page of ${target}"
        VERBATIM)
    set(VEXO_PACKAGING_FILES ${VEXO_PACKAGING_FILES} ${page}.gz PARENT_SCOPE)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
vexo_manual_page(vexo-player "player for live web-TV channels with their chat")
vexo_manual_page(vexo-service "web service and channel simulator for Tamsel Vexo Player")
add_custom_target(vexo_packaging_files ALL DEPENDS ${VEXO_PACKAGING_FILES})

# --- the Debian package ---------------------------------------------------
set(CPACK_PACKAGE_NAME tamsel-vexo-player)
set(CPACK_PACKAGE_VENDOR "Tamsel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VEXO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Player for live web-TV channels with their chat")
# One line of the text per line of the package's description: Debian's tools
# show it as written and expect lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Lists the live channels of two web video services, plays a channel in its
own window through an embedded web view with the channel's chat beside it,
keeps favorites and searches.

Comes with vexo-service, a small local web service that stands in for the
video services.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tamsel-vexo-player)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland platform plugin is loaded at run time, so no library check finds it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# Neither does one find Qt's SVG image plugin, which draws the skins' arrows
# and check marks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)

include(CPack)
