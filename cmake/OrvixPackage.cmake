# A Debian package of the install tree: `cpack -G DEB` in a release build folder writes
# orvix_<version>_<arch>.deb. Library dependencies are computed from the binaries by
# dpkg-shlibdeps; the list below holds only what the programs load by other means.
set(CPACK_PACKAGE_NAME "orvix")
set(CPACK_PACKAGE_VENDOR "Orvix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Phone front end of the Orvix digital-asset lending service")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvix shows the service's markets and lets a person start lending, staking and bank ramp\n"
    "intents, join the card waitlist, follow rewards and read their wallet's activity. It signs\n"
    "nothing, holds no keys and moves no money. Runs in a phone-sized window on Wayland and X11.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORVIX_WEB_ORIGIN}")
set(CPACK_PACKAGE_CONTACT "Orvix <support@orvix.example>" CACHE STRING "Package maintainer")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them: the typefaces the
# toolkit's own font configuration draws with, the GL stack SDL opens for Wayland windows,
# libcurl (opened at the first request; libcurl.so.4 with OpenSSL, as built against) and the
# opener of links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-inter, fonts-dejavu-core, fonts-noto-color-emoji, libegl1, libgl1, libegl-mesa0, libgl1-mesa-dri, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

set(CPACK_GENERATOR "DEB")
include(CPack)
