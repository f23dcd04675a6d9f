# Debian packages of the install tree: `cpack -G DEB` in a release build folder writes
# orvix_<version>_<arch>.deb, the app, and orvix-preview_<version>_<arch>.deb, the developers'
# headless drawing tool, which draws from the app's data and so depends on the same version of
# it. Library dependencies are computed from the binaries by dpkg-shlibdeps; the list below holds
# only what the programs load by other means.
set(CPACK_PACKAGE_NAME "orvix")
set(CPACK_PACKAGE_VENDOR "Orvix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# Each package's description: its synopsis, then lines within 80 columns, as Debian's policy asks.
# CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset: CPack would put it before every package's own
# synopsis.
set(ORVIX_PACKAGE_SUMMARY "Phone front end of the Orvix digital-asset lending service")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvix shows the service's markets and lets a person start lending, staking\n"
    "and bank ramp intents, join the card waitlist, follow rewards and read their\n"
    "wallet's activity. It signs nothing, holds no keys and moves no money. Runs\n"
    "in a phone-sized window on Wayland and X11.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_ORVIX_DESCRIPTION
    "${ORVIX_PACKAGE_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PREVIEW_DESCRIPTION
    "Draws Orvix screens without a window, for developers\n"
    "orvix-preview runs the Orvix app's views headless, acts on them (taps,\n"
    "typing, keys) and writes the final frame as a PNG and the laid-out tree as\n"
    "JSON. A developer's tool: running the app does not need it.")
string(REPLACE ";" "" CPACK_DEBIAN_PREVIEW_DESCRIPTION "${CPACK_DEBIAN_PREVIEW_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORVIX_WEB_ORIGIN}")
set(CPACK_PACKAGE_CONTACT "${ORVIX_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL orvix preview)
set(CPACK_DEBIAN_ORVIX_PACKAGE_NAME "orvix")
set(CPACK_DEBIAN_PREVIEW_PACKAGE_NAME "orvix-preview")
set(CPACK_DEBIAN_PREVIEW_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them: the typefaces the
# toolkit's own font configuration draws with, libcurl (opened at the first request; libcurl.so.4
# with OpenSSL, as built against), the ATK bridge that puts the window on the accessibility bus
# (opened only when that bus answers) and the opener of links. Windows need no GL: the Wayland window
# is our own and draws into shared memory, SDL's X11 window into its framebuffer.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-inter, fonts-dejavu-core, fonts-noto-color-emoji, libcurl4, libatk-bridge2.0-0")
# Recommended: the opener of links, and the plugin that draws the window's frame where the
# compositor draws none (libdecor, opened only there; without the plugin the window has no title
# bar).
set(CPACK_DEBIAN_ORVIX_PACKAGE_RECOMMENDS "xdg-utils, libdecor-0-plugin-1-cairo")
# The tool draws from the app's installed data, and loads what the app loads.
set(CPACK_DEBIAN_PREVIEW_PACKAGE_DEPENDS
    "orvix (= ${PROJECT_VERSION}), ${CPACK_DEBIAN_PACKAGE_DEPENDS}")

set(CPACK_GENERATOR "DEB")
include(CPack)
