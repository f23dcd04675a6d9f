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
set(ORVIX_LOCALE_FROM_BINDIR "${ORVIX_DATA_FROM_BINDIR}/locale")

# Translations: po/<language>.po compiles to <language>/LC_MESSAGES/orvix.mo.
find_program(MSGFMT msgfmt)
file(GLOB translations CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
set(catalogues)
foreach(translation IN LISTS translations)
  if(NOT MSGFMT)
    message(FATAL_ERROR "msgfmt (gettext) is needed to build ${translation}")
  endif()
  get_filename_component(language "${translation}" NAME_WE)
  set(catalogue "${ORVIX_STAGED_DATADIR}/locale/${language}/LC_MESSAGES/orvix.mo")
  add_custom_command(OUTPUT "${catalogue}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVIX_STAGED_DATADIR}/locale/${language}/LC_MESSAGES"
    COMMAND ${MSGFMT} --check -o "${catalogue}" "${translation}"
    DEPENDS "${translation}" VERBATIM)
  install(FILES "${catalogue}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
  list(APPEND catalogues "${catalogue}")
endforeach()
add_custom_target(orvix_catalogues ALL DEPENDS ${catalogues})
