#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/text/pango_text_engine.h"

namespace ui {
namespace {

constexpr Font cachedFont = Font::system(17);

std::shared_ptr<const TextLayout> layout(TextEngine& engine, std::string_view text,
                                         std::optional<double> width = std::nullopt,
                                         Font font = cachedFont, int lineLimit = 0,
                                         TextAlignment alignment = TextAlignment::leading) {
  return engine.layout(text, font, width, lineLimit, alignment);
}

TEST(TextCacheTest, SharedEngineIsOneEngine) {
  EXPECT_EQ(&TextEngine::shared(), &TextEngine::shared());
  const auto first = layout(TextEngine::shared(), "Activity");
  const size_t shaped = TextEngine::shared().shapedCount();
  EXPECT_EQ(layout(TextEngine::shared(), "Activity"), first);
  EXPECT_EQ(TextEngine::shared().shapedCount(), shaped);
}

TEST(TextCacheTest, RepeatedRequestsShapeOnce) {
  PangoTextEngine engine;
  const auto first = layout(engine, "Total balance", 120.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layout(engine, "Total balance", 120.0), first);
  EXPECT_EQ(engine.shapedCount(), 1u);
}

// The key is the text's characters, not where they are stored: the caller's buffer may be gone.
TEST(TextCacheTest, KeyOutlivesTheCallersBuffer) {
  PangoTextEngine engine;
  std::shared_ptr<const TextLayout> first;
  {
    const std::string temporary = "Rewards earned this month";
    first = layout(engine, temporary, 100.0);
  }
  const std::string again = "Rewards earned this month";
  EXPECT_EQ(layout(engine, again, 100.0), first);
  EXPECT_EQ(engine.shapedCount(), 1u);
}

TEST(TextCacheTest, EveryPartOfTheRequestIsPartOfTheKey) {
  PangoTextEngine engine;
  const auto base = layout(engine, "Lend and earn", 80.0);
  const std::shared_ptr<const TextLayout> variants[] = {
      layout(engine, "Lend and earn!", 80.0),
      layout(engine, "Lend and earn", 70.0),
      layout(engine, "Lend and earn", 80.0, Font::system(15)),
      layout(engine, "Lend and earn", 80.0, Font::system(17, FontWeight::bold)),
      layout(engine, "Lend and earn", 80.0, cachedFont, 1),
      layout(engine, "Lend and earn", 80.0, cachedFont, 0, TextAlignment::center),
  };
  for (const auto& variant : variants) EXPECT_NE(variant, base);
  EXPECT_EQ(engine.shapedCount(), 7u);
}

// Requests that must lay out alike share one entry.
TEST(TextCacheTest, EquivalentRequestsShareALayout) {
  PangoTextEngine engine;
  const auto unconstrained = layout(engine, "Markets");
  EXPECT_EQ(layout(engine, "Markets", infinity), unconstrained);
  EXPECT_EQ(layout(engine, "Markets", std::nullopt, cachedFont, -2), unconstrained);

  const auto zero = layout(engine, "Markets", 0.0);
  EXPECT_EQ(layout(engine, "Markets", -0.0), zero);
  EXPECT_EQ(layout(engine, "Markets", -10.0), zero);
  EXPECT_EQ(engine.shapedCount(), 2u);
}

// Stacks ask for the ideal size, then offer at least that much: no second shaping.
TEST(TextCacheTest, WidthThatFitsReusesTheUnconstrainedLayout) {
  PangoTextEngine engine;
  const auto ideal = layout(engine, "Card limit");
  EXPECT_EQ(layout(engine, "Card limit", ideal->size().width), ideal);
  EXPECT_EQ(layout(engine, "Card limit", 390.0), ideal);
  EXPECT_EQ(engine.shapedCount(), 1u);

  const auto narrower = layout(engine, "Card limit", ideal->size().width - 1);
  EXPECT_NE(narrower, ideal);
  EXPECT_EQ(narrower->lineCount(), 2);
  EXPECT_EQ(engine.shapedCount(), 2u);
}

TEST(TextCacheTest, EvictsTheLeastRecentlyUsed) {
  PangoTextEngine engine(2);
  const auto home = layout(engine, "Home");
  layout(engine, "Money");
  EXPECT_EQ(layout(engine, "Home"), home);  // Home is now the most recent
  layout(engine, "Card");                   // evicts Money
  EXPECT_EQ(engine.shapedCount(), 3u);

  EXPECT_EQ(layout(engine, "Home"), home);
  EXPECT_EQ(engine.shapedCount(), 3u);
  layout(engine, "Money");
  EXPECT_EQ(engine.shapedCount(), 4u);
}

// A layout handed out stays valid after its entry is evicted.
TEST(TextCacheTest, EvictedLayoutsStayUsable) {
  PangoTextEngine engine(1);
  const auto first = layout(engine, "Staking rewards", 60.0);
  const Size size = first->size();
  for (const std::string_view text : {"A", "B", "C"}) layout(engine, text);
  EXPECT_EQ(first->size(), size);
  EXPECT_EQ(first->text(), "Staking rewards");
  EXPECT_NE(layout(engine, "Staking rewards", 60.0), first);
}

}  // namespace
}  // namespace ui
