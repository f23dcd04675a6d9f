#include "ui/text/pango_text_layout.h"

#include <utility>

namespace ui {

PangoTextLayout::PangoTextLayout(std::string text, Font font, std::vector<TextBlock> blocks,
                                 Metrics metrics)
    : text_(std::move(text)), font_(font), blocks_(std::move(blocks)), metrics_(metrics) {}

}  // namespace ui
