# Installs the programs and what desktops need to list and launch them: the desktop entry, the
# application icon (drawn from the brand mark by orvix-app-icon at build time), the AppStream
# metadata and the copyright file. What the programs read at run time is installed by
# OrvixRuntimeData.cmake.
include(GNUInstallDirs)

set(ORVIX_SCREENSHOT_URL "${ORVIX_WEB_ORIGIN}/screenshots/orvix.png" CACHE STRING
    "Where the AppStream metadata says the contact sheet of docs/screenshots.png is published")
set(ORVIX_RELEASE_DATE "2026-12-17" CACHE STRING "Date of this version, for the AppStream release")

# Two components, packaged apart (OrvixPackage.cmake): the app with everything it reads, and
# orvix-preview, a developer's tool that a person running the app never needs. Whatever names no
# component belongs to the app (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME, set before the first
# install rule). A plain `cmake --install` installs both.
install(TARGETS orvix RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT orvix)
install(TARGETS orvix-preview RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT preview)

set(generated "${CMAKE_BINARY_DIR}/data")
configure_file("${CMAKE_SOURCE_DIR}/data/orvix.desktop.in" "${generated}/${ORVIX_APP_ID}.desktop"
               @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/data/orvix.metainfo.xml.in"
               "${generated}/${ORVIX_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${generated}/${ORVIX_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${ORVIX_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The copyright file names the icon set's MIT licence, with its text as Debian's format wants it:
# every line indented by one space, empty lines as " .".
file(STRINGS "${ORVIX_ICON_ASSETS}/../LICENSE" licence_lines)
set(ORVIX_ICON_LICENSE "")
foreach(line IN LISTS licence_lines)
  if(line STREQUAL "")
    string(APPEND ORVIX_ICON_LICENSE " .\n")
  else()
    string(APPEND ORVIX_ICON_LICENSE " ${line}\n")
  endif()
endforeach()
string(STRIP "${ORVIX_ICON_LICENSE}" ORVIX_ICON_LICENSE)
set(ORVIX_ICON_LICENSE " ${ORVIX_ICON_LICENSE}")
configure_file("${CMAKE_SOURCE_DIR}/data/copyright.in" "${generated}/copyright" @ONLY)
install(FILES "${generated}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${generated}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/orvix-preview"
        COMPONENT preview)

# A manual page for each program and the package's changelog, compressed as Debian wants them
# (gzip -9, no name or time stamp inside, so the same sources give the same bytes).
set(ORVIX_PACKAGE_CONTACT "Orvix <support@orvix.example>" CACHE STRING "Package maintainer")
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_docs)
foreach(page IN ITEMS orvix orvix-preview)
  configure_file("${CMAKE_SOURCE_DIR}/data/man/${page}.1" "${generated}/man/${page}.1" @ONLY)
  list(APPEND compressed_docs "${generated}/man/${page}.1")
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/data/changelog.Debian.in" "${generated}/changelog" @ONLY)
list(APPEND compressed_docs "${generated}/changelog")
set(compressed_outputs)
foreach(doc IN LISTS compressed_docs)
  add_custom_command(OUTPUT "${doc}.gz"
    COMMAND "${GZIP_PROGRAM}" -9nkf "${doc}"
    DEPENDS "${doc}" VERBATIM)
  list(APPEND compressed_outputs "${doc}.gz")
endforeach()
add_custom_target(orvix_compressed_docs ALL DEPENDS ${compressed_outputs})
install(FILES "${generated}/man/orvix.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${generated}/man/orvix-preview.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
        COMPONENT preview)
install(FILES "${generated}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${generated}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/orvix-preview"
        COMPONENT preview)

# The application icon, drawn by the program from the same view as the window's icon.
set(icon_svg "${generated}/icons/scalable/${ORVIX_APP_ID}.svg")
set(icon_png "${generated}/icons/256x256/${ORVIX_APP_ID}.png")
add_custom_command(OUTPUT "${icon_svg}" "${icon_png}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${generated}/icons/scalable" "${generated}/icons/256x256"
  COMMAND orvix-app-icon --svg "${icon_svg}" --png "${icon_png}" --pixels 256
  DEPENDS orvix-app-icon VERBATIM)
add_custom_target(orvix_app_icon_files ALL DEPENDS "${icon_svg}" "${icon_png}")
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${icon_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
