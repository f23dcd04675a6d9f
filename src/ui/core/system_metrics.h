#pragma once

#include "ui/core/color.h"
#include "ui/core/geometry.h"

// The toolkit's own look and feel: the sizes, distances and greys of the chrome it draws around
// an app's views (sheets, alerts, the share panel, text field placeholders), matched to the phone
// platform. Everything here is the toolkit's; nothing belongs to the app that uses it.
namespace ui::metrics {

// --- Stacks ------------------------------------------------------------------------------------

// The standard spacing between two views in a stack (none next to a Spacer).
inline constexpr double standardSpacing = 8;

// --- Sheets ------------------------------------------------------------------------------------

// A sheet rounds its top corners only, continuously, as the platform's sheets do.
inline constexpr double sheetCornerRadius = 10;
// A sheet with more than one height shows a drag indicator: a capsule of this size...
inline constexpr Size sheetGrabberSize{36, 5};
// ...centred, with its top this far below the sheet's top edge.
inline constexpr double sheetGrabberTop = 5;
// A sheet at its large height stops this far below the window's top, so the page shows behind.
inline constexpr double largeSheetTopGap = 10;
// A sheet at its medium height covers this share of the window.
inline constexpr double mediumSheetFraction = 0.5;

// --- Drags -------------------------------------------------------------------------------------

// A finger that moves less than this is still tapping.
inline constexpr double dragSlop = 8;
// A vertical drag at least this long moves a sheet to its other height.
inline constexpr double detentChangeDistance = 40;
// A downward drag longer than this (or than `sheetDismissFraction` of the sheet, if shorter)
// swipes a sheet away.
inline constexpr double sheetDismissDistance = 120;
inline constexpr double sheetDismissFraction = 0.25;
// A downward drag past this share of the sheet's height is a dismissal, not a change of height.
inline constexpr double detentChangeLimitFraction = 0.5;
// A sheet that refuses dismissal follows a downward drag by twice its square root, so it gives a
// little and springs back.
inline constexpr double resistedDragGain = 2;

// --- Alerts and the share panel ----------------------------------------------------------------

// Alerts have one fixed width whatever the window.
inline constexpr double alertWidth = 270;
// An alert grows in from this much larger than at rest, fading in over `alertFadeMilliseconds`
// (and out over the same); sheets and the share panel move with the presentation spring.
inline constexpr double alertEntranceScale = 1.15;
inline constexpr int alertFadeMilliseconds = 250;
// A pressed control dims at once and fades back over this long once let go.
inline constexpr int pressReleaseFadeMilliseconds = 200;
// With reduced motion, sheets, panels and alerts cross-fade in place over this long instead.
inline constexpr int reducedMotionFadeMilliseconds = 200;
// A focused field's caret shows this long, then hides this long, over and over; it shows afresh,
// steadily, whenever focus comes or the text is edited.
inline constexpr int caretBlinkMilliseconds = 500;
// Alert and share panel corners (continuous).
inline constexpr double panelCornerRadius = 14;
// The height of an alert's or the share panel's button row.
inline constexpr double panelButtonHeight = 44;
// Panel titles and buttons use the platform's body size; messages and captions its footnote size.
inline constexpr double panelTextSize = 17;
inline constexpr double panelFootnoteSize = 13;
// A panel's text keeps this far from the box's sides.
inline constexpr double panelSideInset = 16;
// The rule between a panel's rows: one device pixel on a double-density screen.
inline constexpr double separatorThickness = 0.5;
// The share panel keeps this far from the window's sides and bottom...
inline constexpr double sharePanelMargin = 8;
// ...and grows no wider than this on wide windows.
inline constexpr double sharePanelMaxWidth = 420;

// --- Colours -----------------------------------------------------------------------------------

// The window behind everything.
constexpr Color systemBackground(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color::black() : Color::white();
}

// A sheet's own backing, under its content: the platform's raised background.
constexpr Color sheetBackground(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.11, 0.11, 0.12, 1} : Color::white();
}

// Alert and share panel boxes.
constexpr Color panelBackground(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.17, 0.17, 0.18, 1} : Color{0.96, 0.96, 0.97, 1};
}

// Hairlines between an alert's or the share panel's rows.
constexpr Color separator(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.33, 0.33, 0.35, 0.6} : Color{0.24, 0.24, 0.26, 0.29};
}

// Captions that sit under a primary text.
constexpr Color secondaryLabel(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.92, 0.92, 0.96, 0.6} : Color{0.24, 0.24, 0.26, 0.6};
}

// The faintest grey that still reads as a mark: the sheet's drag indicator.
constexpr Color tertiaryLabel(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.92, 0.92, 0.96, 0.3} : Color{0.24, 0.24, 0.26, 0.3};
}

// An empty text field's prompt: the platform draws it in its tertiary grey.
constexpr Color placeholderText(ColorScheme scheme) {
  return tertiaryLabel(scheme);
}

// Laid over the page behind a sheet. Black dims a light page; a dark page is already near black,
// so there a pale veil lifts it instead, and a sheet of the page's own colour stands out from it.
constexpr Color sheetDimming(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.78, 0.78, 0.78, 0.1} : Color{0, 0, 0, 0.3};
}

// Laid over everything behind an alert or the share panel, whose own boxes stand out by colour.
constexpr Color modalDimming(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0, 0, 0, 0.48} : Color{0, 0, 0, 0.2};
}

}  // namespace ui::metrics
