/*
 * Checks that actionTone maps an action kind and an appearance flag to one fixed six-colour
 * ActionTone. The expected rows sit in toneTable and defaultTone. Each test asks actionTone for a
 * kind with dark set to true or false and compares the result with the row, printing the returned
 * colours as hex when they differ. The last test also checks that no dark colour appears among the
 * light colours, across the five listed kinds and the default.
 */
#include "design/action_tone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvix {
namespace {

using ui::Color;

// Wraps Color::rgb so the table rows stay short.
constexpr Color rgb(double r, double g, double b) {
  return Color::rgb(r, g, b);
}
// Every dark row uses this as its text colour, which the third test checks directly.
const Color white = Color::white();

// One expected entry: the kind string passed to actionTone, with the tone it must return for dark
// (true) and for light (false).
struct ToneRow {
  std::string kind;
  ActionTone dark;
  ActionTone light;
};

// Fields in order: bg, line, iconBg, icon, text, muted.
const std::vector<ToneRow> toneTable = {
    {"supply",
     {rgb(0.05, 0.15, 0.10), rgb(0.14, 0.32, 0.23), rgb(0.09, 0.23, 0.16), rgb(0.29, 0.86, 0.54),
      white, rgb(0.65, 0.72, 0.68)},
     {rgb(0.92, 0.97, 0.94), rgb(0.80, 0.92, 0.85), rgb(0.85, 0.95, 0.89), rgb(0.07, 0.52, 0.36),
      rgb(0.06, 0.13, 0.09), rgb(0.36, 0.46, 0.41)}},
    {"borrow",
     {rgb(0.17, 0.08, 0.11), rgb(0.39, 0.19, 0.24), rgb(0.24, 0.13, 0.16), rgb(1.00, 0.55, 0.61),
      white, rgb(0.79, 0.65, 0.68)},
     {rgb(1.00, 0.93, 0.95), rgb(0.96, 0.80, 0.83), rgb(1.00, 0.87, 0.89), rgb(0.77, 0.26, 0.35),
      rgb(0.15, 0.07, 0.09), rgb(0.49, 0.36, 0.39)}},
    {"money",
     {rgb(0.17, 0.13, 0.07), rgb(0.40, 0.32, 0.16), rgb(0.23, 0.18, 0.09), rgb(1.00, 0.77, 0.40),
      white, rgb(0.76, 0.70, 0.61)},
     {rgb(1.00, 0.96, 0.90), rgb(0.95, 0.85, 0.65), rgb(1.00, 0.93, 0.76), rgb(0.60, 0.39, 0.00),
      rgb(0.13, 0.09, 0.04), rgb(0.46, 0.40, 0.28)}},
    {"stake",
     {rgb(0.07, 0.15, 0.22), rgb(0.15, 0.35, 0.50), rgb(0.10, 0.22, 0.33), rgb(0.35, 0.78, 1.00),
      white, rgb(0.66, 0.73, 0.80)},
     {rgb(0.92, 0.96, 1.00), rgb(0.78, 0.89, 0.98), rgb(0.85, 0.93, 1.00), rgb(0.08, 0.47, 0.66),
      rgb(0.03, 0.09, 0.14), rgb(0.32, 0.42, 0.48)}},
    {"rewards",
     {rgb(0.17, 0.13, 0.20), rgb(0.42, 0.29, 0.49), rgb(0.23, 0.16, 0.27), rgb(0.89, 0.66, 1.00),
      white, rgb(0.79, 0.70, 0.83)},
     {rgb(0.98, 0.93, 1.00), rgb(0.91, 0.82, 0.96), rgb(0.95, 0.87, 0.98), rgb(0.55, 0.26, 0.71),
      rgb(0.11, 0.06, 0.14), rgb(0.44, 0.36, 0.48)}},
};

// Looked up through "card", one of the kinds that falls to it.
const ToneRow defaultTone = {"card",
                             {rgb(0.12, 0.09, 0.20), rgb(0.29, 0.24, 0.47), rgb(0.17, 0.14, 0.28),
                              rgb(0.73, 0.65, 1.00), white, rgb(0.72, 0.69, 0.78)},
                             {rgb(0.95, 0.94, 1.00), rgb(0.88, 0.85, 1.00), rgb(0.91, 0.89, 1.00),
                              rgb(0.36, 0.26, 0.77), rgb(0.09, 0.07, 0.15), rgb(0.41, 0.38, 0.47)}};

// Lists the six fields in the same order as the table comment, so callers can loop over every
// colour of a tone; the third test compares colours through it, and describe prints them.
std::vector<Color> colours(const ActionTone& tone) {
  return {tone.bg, tone.line, tone.iconBg, tone.icon, tone.text, tone.muted};
}

// Builds a failure message from the six hex strings, each followed by a space, so a trailing space
// is left at the end.
std::string describe(const ActionTone& tone) {
  std::string text;
  for (const Color& colour : colours(tone)) text += colour.hex() + " ";
  return text;
}

// Each listed kind must match its row exactly in both appearances; SCOPED_TRACE names the kind
// that failed.
TEST(ActionTone, EveryKindHasItsDarkAndLightRow) {
  for (const ToneRow& row : toneTable) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(actionTone(row.kind, true), row.dark) << describe(actionTone(row.kind, true));
    EXPECT_EQ(actionTone(row.kind, false), row.light) << describe(actionTone(row.kind, false));
  }
}

TEST(ActionTone, AnyOtherKindGetsTheDefaultRowOfTheRequestedAppearance) {
  // Matching is exact, so a capitalised kind, an upper-case kind, a trailing space or an empty
  // string all fall to the default, as do "card" and the word "default" itself.
  for (const std::string kind : {"Supply", "card", "", "supply ", "REWARDS", "default"}) {
    // Quotes the kind so that an empty string or a trailing space shows in the trace.
    SCOPED_TRACE('"' + kind + '"');
    EXPECT_EQ(actionTone(kind, true), defaultTone.dark) << describe(actionTone(kind, true));
    EXPECT_EQ(actionTone(kind, false), defaultTone.light) << describe(actionTone(kind, false));
  }
}

TEST(ActionTone, DarkTonesHaveWhiteTextAndShareNoColourWithLightTones) {
  // Copies the table so the default row joins this check without changing toneTable.
  std::vector<ToneRow> rows = toneTable;
  rows.push_back(defaultTone);
  std::vector<Color> lightColours;
  for (const ToneRow& row : rows) {
    // Gathers every light colour of all six rows first, 6 × 6 = 36 colours, so each dark colour is
    // compared against the whole light set and not only against its own row.
    for (const Color& colour : colours(actionTone(row.kind, false))) lightColours.push_back(colour);
  }
  for (const ToneRow& row : rows) {
    const ActionTone dark = actionTone(row.kind, true);
    EXPECT_EQ(dark.text, Color::white()) << row.kind;
    for (const Color& colour : colours(dark)) {
      for (const Color& light : lightColours) {
        EXPECT_NE(colour, light) << row.kind << " shares " << colour.hex();
      }
    }
  }
}

}  // namespace
}  // namespace orvix
