// The client side of the protocols the native Wayland window speaks beyond the core one,
// generated from wayland-protocols when the program is built. wayland-scanner writes C; each
// table is declared through its header first, so that compiled as C++ it keeps the external C
// linkage the headers promise.
#include "text-input-unstable-v3-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// The code marks each table hidden, which C++ compilers note they cannot apply to a name the
// header declared before; the tables stay inside the program either way.
#pragma GCC diagnostic ignored "-Wattributes"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wignored-attributes"
#endif

extern "C" {
#include "text-input-unstable-v3-protocol.inc"
#include "xdg-decoration-unstable-v1-protocol.inc"
#include "xdg-shell-protocol.inc"
}
