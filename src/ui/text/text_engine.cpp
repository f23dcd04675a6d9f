#include "ui/text/pango_text_engine.h"

namespace ui {

TextEngine& TextEngine::shared() {
  // Never destroyed: fonts, layouts and the font map are the process's until it ends, and freeing
  // them one by one at exit only delays the exit (about a millisecond after a first screen).
  static PangoTextEngine* engine = new PangoTextEngine;
  return *engine;
}

}  // namespace ui
