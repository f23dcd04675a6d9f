/*
 * Checks the palette returned by palette(dark): each of its nine Color fields against an expected
 * dark and light value, full opacity, and the field layout. paletteTable names every field through
 * a pointer to member, so one loop can read any field of either palette. The layout test reuses
 * those pointers to check that the fields sit one after another in table order.
 */
#include "design/palette.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace orvix {
namespace {

using ui::Color;

struct PaletteRow {
  std::string field;
  // Pointer to the Palette member this row checks, applied with .* to a palette value.
  Color Palette::*member;
  Color dark;
  Color light;
};

// Every field in declaration order with its dark and light value.
const PaletteRow paletteTable[] = {
    {"bg", &Palette::bg, Color::rgb(0.02, 0.05, 0.05), Color::rgb(0.95, 0.98, 0.97)},
    {"surface", &Palette::surface, Color::rgb(0.06, 0.10, 0.11), Color::rgb(1, 1, 1)},
    {"badge", &Palette::badge, Color::rgb(0.10, 0.15, 0.16), Color::rgb(0.91, 0.95, 0.94)},
    {"line", &Palette::line, Color::rgb(0.17, 0.24, 0.26), Color::rgb(0.78, 0.84, 0.83)},
    {"text", &Palette::text, Color::rgb(0.93, 0.96, 0.95), Color::rgb(0.07, 0.11, 0.10)},
    {"muted", &Palette::muted, Color::rgb(0.62, 0.70, 0.67), Color::rgb(0.38, 0.46, 0.43)},
    {"accent", &Palette::accent, Color::rgb(0.17, 0.72, 0.44), Color::rgb(0.12, 0.67, 0.40)},
    {"good", &Palette::good, Color::rgb(0.25, 0.83, 0.52), Color::rgb(0.12, 0.67, 0.40)},
    {"goodSoft", &Palette::goodSoft, Color::rgb(0.07, 0.25, 0.15), Color::rgb(0.84, 0.95, 0.88)},
};

TEST(Palette, EveryFieldHasItsDarkAndLightValue) {
  const Palette dark = palette(true);
  const Palette light = palette(false);
  for (const PaletteRow& row : paletteTable) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(dark.*row.member, row.dark) << (dark.*row.member).hex();
    EXPECT_EQ(light.*row.member, row.light) << (light.*row.member).hex();
    // Every colour must be fully opaque in both appearances.
    EXPECT_EQ((dark.*row.member).alpha, 1.0);
    EXPECT_EQ((light.*row.member).alpha, 1.0);
  }
}

TEST(Palette, FieldsAreDeclaredInOrder) {
  // Memberwise construction depends on it: nine colours, laid out bg first, goodSoft last.
  static_assert(sizeof(Palette) == 9 * sizeof(Color));
  const Palette dark = palette(true);
  const auto* start = reinterpret_cast<const char*>(&dark);
  for (size_t i = 0; i < std::size(paletteTable); ++i) {
    const auto* field = reinterpret_cast<const char*>(&(dark.*paletteTable[i].member));
    // Field i must start exactly i colours from the start of the struct, so muted, the sixth row,
    // sits at 5 × sizeof(Color); this also rules out padding between fields.
    EXPECT_EQ(field - start, static_cast<std::ptrdiff_t>(i * sizeof(Color)))
        << paletteTable[i].field;
  }
}

TEST(Palette, DarkBackgroundIsNearBlackAndLightSurfaceIsWhite) {
  EXPECT_EQ(palette(true).bg, Color::rgb(0.02, 0.05, 0.05));
  EXPECT_EQ(palette(false).surface, Color::white());
  // In light mode accent and good share one value, while dark mode keeps them apart, matching the
  // table rows.
  EXPECT_EQ(palette(false).accent, palette(false).good);
  EXPECT_NE(palette(true).accent, palette(true).good);
  EXPECT_NE(palette(true), palette(false));
}

}  // namespace
}  // namespace orvix
