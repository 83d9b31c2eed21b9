# The Debian package, built by CPack from the installed tree
# (scripts/package.sh, or cpack in the build folder): quorvelis_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvelis)
set(CPACK_PACKAGE_VENDOR "Zorvek Control")
set(CPACK_PACKAGE_CONTACT "Zorvek Control <quorvelis@zorvekcontrol.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "settings editor and transfer tool for the Brellox data logger")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvelis keeps the whole settings of the Brellox unit, a small stand-alone
data logger, as one settings image and saves it as a .qv settings file. It
edits the devices the unit reads, its log files, triggers, data sets, mails
and network settings, prints them as a report, and reads them from the unit
or writes them to it over a serial line or the LAN.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program and its modules link, named as Debian's packages
# by dpkg-shlibdeps, and libcurl, which the program loads for its first FTP
# transfer; the Japanese and Chinese interface need CJK glyphs. CPack's own
# dpkg-shlibdeps run (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would also add ldconfig
# maintainer scripts for any module below /usr/lib, and these are in a
# folder of the program's own that the linker never searches.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libcurl4)
set(CPACK_QV_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_QV_LINKED_FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/quorvelis)
foreach(module QvResEnu QvResJpn QvResChs)
    list(APPEND CPACK_QV_LINKED_FILES ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${module}.so)
endforeach()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
