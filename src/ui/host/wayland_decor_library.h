#pragma once

#include <libdecor.h>

namespace ui {

// The parts of libdecor that draw a window's frame where the compositor draws none, found in the
// library when such a compositor is first met rather than linked: the program starts without
// libdecor, and opens windows undecorated where it is missing. What costs memory is the plugin
// libdecor loads when it starts, with the libraries it draws with; a compositor that draws frames
// itself (a phone shell, most desktops) never has it started.
//
// Each member has the type of the libdecor function of the same name without its "libdecor_"
// prefix.
struct DecorLibrary {
  decltype(&::libdecor_new) new_;
  decltype(&::libdecor_unref) unref;
  decltype(&::libdecor_decorate) decorate;
  decltype(&::libdecor_frame_unref) frame_unref;
  decltype(&::libdecor_frame_set_title) frame_set_title;
  decltype(&::libdecor_frame_set_app_id) frame_set_app_id;
  decltype(&::libdecor_frame_set_min_content_size) frame_set_min_content_size;
  decltype(&::libdecor_frame_is_floating) frame_is_floating;
  decltype(&::libdecor_frame_map) frame_map;
  decltype(&::libdecor_frame_commit) frame_commit;
  decltype(&::libdecor_state_new) state_new;
  decltype(&::libdecor_state_free) state_free;
  decltype(&::libdecor_configuration_get_content_size) configuration_get_content_size;
};

// libdecor, opened on the first call and kept for the life of the process; null, with one line
// on standard error saying so, when it cannot be opened or lacks one of the functions above.
const DecorLibrary* decorLibrary();

}  // namespace ui
