# The Debian package, built from the build folder with `cpack -G DEB`. It holds
# the tree of this folder's install rules under /usr; the maintainer scripts
# give the programs to the group kestrune with the port capability.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR "Kestrune developers")
set(CPACK_PACKAGE_CONTACT "Kestrune developers <maintainers@kestrune.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "open point-of-sale cash drawers through I/O ports or receipt printers")
set(CPACK_PACKAGE_DESCRIPTION
  "Kestrune is a tool for the technicians who install and repair point-of-sale
terminals. Pick a cash-drawer model from a list and pulse drawer 1 or 2 open
through the terminal's I/O ports or a receipt printer's drawer connector
(ESC/POS over serial, USB or the network), or read whether the drawer is
open. The
models live in ~/.config/kestrune/cashdrawer.ini (or ./cashdrawer.ini of the
working folder) and are edited in a property dialog. Settings files copied
from Windows terminals read right in every locale's code page (Big5, GBK,
Shift-JIS, 949, 1251, ...).

The package holds the dialog program kestrune and the command-line program
kestrunectl. Both carry the capability cap_sys_rawio and may be run only by
the members of the group kestrune.")
# The programs are the only files worth stripping; the debug information stays
# in the build folder.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrune.example/")
# dpkg-shlibdeps finds the Qt and C++ libraries; setcap comes from libcap2-bin
# and groupadd/groupdel from passwd, which every Debian system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-translations-l10n: Qt's own texts (dialog buttons) in the languages the
# programs speak. The CJK font is the one the Chinese layouts are tested with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
# Maintainer scripts 0755, other control files 0644, whatever the checkout says.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
