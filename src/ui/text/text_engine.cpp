#include "ui/text/pango_text_engine.h"

namespace ui {

TextEngine& TextEngine::shared() {
  static PangoTextEngine engine;
  return engine;
}

}  // namespace ui
