# `cmake --install` into the usual places and `cpack -G DEB` for Debian.
install(TARGETS vexo-player vexo-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME tamsel-vexo-player)
set(CPACK_PACKAGE_VENDOR "Tamsel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tamsel Vexo Player developers <support@tamsel-vexo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Player for live web-TV channels with their chat")
set(CPACK_PACKAGE_DESCRIPTION
    "Lists the live channels of two web video services, plays a channel in its own window \
through an embedded web view with the channel's chat beside it, keeps favorites and searches. \
Comes with vexo-service, a small local web service that stands in for the video services.")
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
