#include <gtest/gtest.h>

#include "ui/text/pango_text_engine.h"

namespace ui {
namespace {

// Fonts met for the first time lay text out as ever, whichever thread pango finds them on: a new
// engine (a font map of its own, so every font below is new to it) shapes a text at sizes and
// weights it has not met, and the text grows with its size.
TEST(PangoFontQueries, FontsMetForTheFirstTimeLayTextOut) {
  PangoTextEngine engine;
  double lastWidth = 0;
  for (const double size : {9.25, 13.75, 19.5, 27.25}) {
    SCOPED_TRACE(size);
    const auto regular = engine.layout("Quarterly yield 4.2%", Font::system(size), std::nullopt, 0,
                                       TextAlignment::leading);
    const auto heavy = engine.layout("Quarterly yield 4.2%", Font::system(size, FontWeight::heavy),
                                     std::nullopt, 0, TextAlignment::leading);
    EXPECT_GT(regular->size().width, lastWidth);
    EXPECT_GT(heavy->size().width, regular->size().width);
    EXPECT_GT(regular->size().height, size);
    lastWidth = regular->size().width;
  }
  EXPECT_EQ(engine.resolvedFamily(), "Inter");
}

}  // namespace
}  // namespace ui
