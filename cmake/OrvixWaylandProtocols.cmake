# The Wayland protocols the native Wayland window speaks beyond the core one: xdg-shell (the
# window itself), xdg-decoration (title bars drawn by the compositor) and text-input v3 (input
# methods and on-screen keyboards). Their client code is generated from the protocol files
# Debian's wayland-protocols installs, when the program is built, into generated/wayland;
# ui/host/wayland_protocols.cpp compiles it as C++.
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols not found (scripts/setup installs it)")
endif()
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

set(ORVIX_WAYLAND_GENERATED ${CMAKE_BINARY_DIR}/generated/wayland)
file(MAKE_DIRECTORY ${ORVIX_WAYLAND_GENERATED})
set(orvix_wayland_protocols
    stable/xdg-shell/xdg-shell.xml
    unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
    unstable/text-input/text-input-unstable-v3.xml)
set(ORVIX_WAYLAND_PROTOCOL_FILES)
foreach(protocol IN LISTS orvix_wayland_protocols)
  get_filename_component(name ${protocol} NAME_WE)
  set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol})
  set(header ${ORVIX_WAYLAND_GENERATED}/${name}-client-protocol.h)
  set(code ${ORVIX_WAYLAND_GENERATED}/${name}-protocol.inc)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the Wayland client code of ${name}"
    VERBATIM)
  list(APPEND ORVIX_WAYLAND_PROTOCOL_FILES ${header} ${code})
endforeach()
set_source_files_properties(${ORVIX_WAYLAND_PROTOCOL_FILES} PROPERTIES HEADER_FILE_ONLY ON
                                                                       GENERATED ON)

# Keys through the compositor's keymap, and the pointer's image from the cursor theme.
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(WAYLAND_CURSOR REQUIRED IMPORTED_TARGET wayland-cursor)

# Frames drawn by the client where the compositor draws none (ui/host/wayland_decor_library.h):
# libdecor's header only, the library itself is opened when such a compositor is met. Its
# plugins live in a folder beside it, whose presence the window checks before opening it.
pkg_check_modules(LIBDECOR REQUIRED libdecor-0)
pkg_get_variable(LIBDECOR_LIBDIR libdecor-0 libdir)
set(ORVIX_LIBDECOR_PLUGIN_DIR "${LIBDECOR_LIBDIR}/libdecor/plugins-1")
