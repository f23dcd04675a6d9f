// The reader's text size: text styles grow and shrink with it, fixed sizes never do, and a change
// lays the window out again.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "layout_test_support.h"

namespace ui {
namespace {

struct ScaledFont {
  std::string name;
  Font font;
  double sizeAt1_5;
};

// Every text style at 1.5 times its size; system fonts (and their weights) as they are.
const ScaledFont scaledFonts[] = {
    {"title", Font::style(TextStyle::title), 42},
    {"title2", Font::style(TextStyle::title2), 33},
    {"title3 bold", Font::style(TextStyle::title3).weighted(FontWeight::bold), 30},
    {"headline", Font::style(TextStyle::headline), 25.5},
    {"body", Font::style(TextStyle::body), 25.5},
    {"subheadline", Font::style(TextStyle::subheadline), 22.5},
    {"caption", Font::style(TextStyle::caption), 18},
    {"system 17", Font::system(17), 17},
    {"system 42 black", Font::system(42, FontWeight::black), 42},
};

View styledColumn() {
  std::vector<View> texts;
  for (const ScaledFont& row : scaledFonts) texts.push_back(Text(row.name).font(row.font));
  // A text with no font of its own takes the body style.
  texts.push_back(Text("unset"));
  return VStack(HorizontalAlignment::leading, 0, std::move(texts))
      .frame(FrameLimits{
          .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

std::vector<TreeNode> texts(const Runtime& runtime) {
  std::vector<TreeNode> nodes;
  const std::vector<TreeLayer> layers = runtime.tree();
  for (const TreeNode& node : layers.front().nodes) {
    if (node.kind == "text") nodes.push_back(node);
  }
  return nodes;
}

TEST(TextScale, TextStylesFollowTheFactorAndFixedSizesStay) {
  RecordingServices services;
  Runtime runtime(styledColumn(), services);
  runtime.setWindowSize({390, 844});
  runtime.update();
  const std::vector<TreeNode> before = texts(runtime);
  ASSERT_EQ(before.size(), std::size(scaledFonts) + 1);

  // Set on a window already laid out: the next update builds and lays out anew.
  runtime.setTextScale(1.5);
  EXPECT_TRUE(runtime.needsUpdate());
  ASSERT_TRUE(runtime.update());
  const std::vector<TreeNode> after = texts(runtime);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < std::size(scaledFonts); ++i) {
    const ScaledFont& row = scaledFonts[i];
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(before[i].font && after[i].font);
    EXPECT_EQ(before[i].font->size, row.font.size);
    EXPECT_DOUBLE_EQ(after[i].font->size, row.sizeAt1_5);
    EXPECT_EQ(after[i].font->weight, row.font.weight);
    if (row.sizeAt1_5 > row.font.size) {
      EXPECT_GT(after[i].frame.height(), before[i].frame.height() * 1.3);
      EXPECT_GT(after[i].frame.width(), before[i].frame.width() * 1.3);
    } else {
      EXPECT_EQ(after[i].frame.size, before[i].frame.size);
    }
  }
  EXPECT_DOUBLE_EQ(after.back().font->size, 25.5) << "the body style of a text without a font";

  // Back to 1: exactly the first layout.
  runtime.setTextScale(1);
  runtime.update();
  const std::vector<TreeNode> again = texts(runtime);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(again[i].frame, before[i].frame) << i;
    EXPECT_EQ(again[i].font, before[i].font) << i;
  }
}

TEST(TextScale, FactorsThatAreNoSizeCountAsOne) {
  RecordingServices services;
  Runtime runtime(styledColumn(), services);
  for (const double factor : {0.0, -1.5, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    runtime.setTextScale(2);
    runtime.setTextScale(factor);
    EXPECT_EQ(runtime.textScale(), 1) << factor;
  }
  runtime.update();
  EXPECT_EQ(texts(runtime).front().font->size, 28);
}

}  // namespace
}  // namespace ui
