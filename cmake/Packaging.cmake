# The Debian package of the suite (make package). Its dependencies are the libraries the
# programs link, as dpkg-shlibdeps finds them, and what they load at run time: the Qt SQL
# drivers and platform plugins, and xdg-open for Display Log.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wallboard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wall board feeder and roster file editor")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Boardfeed runs a fixed query against the activity-tracking database on a
timer and encodes the open problems into the packet file a wall board reads.
RosterManager edits the roster files that both programs use.")
# The maintainer that the package and its changelog name: set it for the site that builds it
# (cmake -DCPACK_PACKAGE_CONTACT="Name <address>").
set(CPACK_PACKAGE_CONTACT "Wall board suite developers <wallboard@wallboard.example>"
  CACHE STRING "The maintainer of the package, as Name <address>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, xdg-utils")
# The SQLite ODBC driver serves an ODBC data source on an SQLite file; other data sources bring
# their own driver.
# The toolkit's theme plug-in for GTK desktops gives the windows the desktop's look, a dark one
# included.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsqliteodbc, qt6-gtk-platformtheme")

include(CPack)
