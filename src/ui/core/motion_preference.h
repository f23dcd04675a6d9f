#pragma once

namespace ui {

// How presentations move. `reduced` is the platform's reduce-motion setting: nothing slides or
// grows into place; sheets, panels and alerts cross-fade where they rest instead.
enum class MotionPreference { full, reduced };

}  // namespace ui
