# The Debian package of the suite (make package). Its dependencies are the libraries the
# programs link, as dpkg-shlibdeps finds them, and what they load at run time: the Qt SQL
# drivers and platform plugins, and xdg-open for Display Log.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wallboard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wall board feeder and roster file editor")
set(CPACK_PACKAGE_DESCRIPTION
  "Boardfeed runs a fixed query against the activity-tracking database on a timer and encodes \
the open problems into the packet file a wall board reads. RosterManager edits the roster files \
both programs share.")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Wall board suite developers <wallboard@localhost>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, xdg-utils")
# The SQLite ODBC driver serves an ODBC data source on an SQLite file; other data sources bring
# their own driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsqliteodbc")

include(CPack)
