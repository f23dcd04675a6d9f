# What the programs read at run time, in one place: the message catalogues (the icons are built
# into the programs as outline data, see src/CMakeLists.txt). Each is staged below the build tree
# exactly as it is installed below the prefix, and the programs find it relative to their own
# folder (ORVIX_DATA_FROM_BINDIR), so a program run from the build tree and an installed one read
# the same layout, and neither ever reads the source tree.
include(GNUInstallDirs)

file(RELATIVE_PATH ORVIX_DATA_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}")
# Every program of the build tree sits one folder below it (src/, tests/, bench/, fuzz/), as an
# installed one sits in bin/, so the same relative path leads to the staged data.
get_filename_component(ORVIX_STAGED_DATADIR "${CMAKE_BINARY_DIR}/src/${ORVIX_DATA_FROM_BINDIR}"
                       ABSOLUTE)
# The catalogues go where the prefix keeps every program's (CMAKE_INSTALL_LOCALEDIR), which a
# packager may move apart from the data folder.
file(RELATIVE_PATH ORVIX_LOCALE_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LOCALEDIR}")
get_filename_component(ORVIX_STAGED_LOCALEDIR "${CMAKE_BINARY_DIR}/src/${ORVIX_LOCALE_FROM_BINDIR}"
                       ABSOLUTE)

include(${CMAKE_CURRENT_LIST_DIR}/OrvixTranslations.cmake)
