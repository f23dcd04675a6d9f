#pragma once

namespace ui {

// Whether one of libdecor's plugin folders holds a plugin, without which libdecor draws no frame:
// the folders LIBDECOR_PLUGIN_DIR names (separated by colons) where it is set, as libdecor reads
// it, and libdecor's own folder otherwise.
bool decorPluginInstalled();

}  // namespace ui
