# Installs the programs and what desktops need to list and launch them: the desktop entry, the
# application icon (drawn from the brand mark by orvix-app-icon at build time), the AppStream
# metadata and the copyright file. What the programs read at run time is installed by
# OrvixRuntimeData.cmake.
include(GNUInstallDirs)

set(ORVIX_SCREENSHOT_URL "${ORVIX_WEB_ORIGIN}/screenshots/orvix.png" CACHE STRING
    "Where the AppStream metadata says the contact sheet of docs/screenshots.png is published")
set(ORVIX_RELEASE_DATE "2026-12-17" CACHE STRING "Date of this version, for the AppStream release")

install(TARGETS orvix orvix-preview RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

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
