#include "ui/icon/system_icons.h"

#include <algorithm>
#include <array>

#include "ui/icon/icon_outline.h"

namespace ui {

namespace {

struct SystemIcon {
  std::string_view name;
  std::string_view file;  // below the icon set's assets folder, without ".svg"
};

// The build reads the files named here and builds their outlines into the program, so an entry
// stays on one line in this form. Filled names take Phosphor's fill weight; outline names its bold
// weight, which matches the stroke of the platform's symbols next to body text better than the
// regular weight.
constexpr std::array systemIcons = {
    SystemIcon{"arrow.down", "bold/arrow-down-bold"},
    SystemIcon{"arrow.triangle.2.circlepath", "bold/arrows-clockwise-bold"},
    SystemIcon{"arrow.up", "bold/arrow-up-bold"},
    SystemIcon{"banknote.fill", "fill/money-fill"},
    SystemIcon{"building.columns.fill", "fill/bank-fill"},
    SystemIcon{"chart.line.uptrend.xyaxis", "bold/chart-line-up-bold"},
    SystemIcon{"checkmark.circle.fill", "fill/check-circle-fill"},
    SystemIcon{"checkmark.seal.fill", "fill/seal-check-fill"},
    SystemIcon{"creditcard.fill", "fill/credit-card-fill"},
    SystemIcon{"doc.text.fill", "fill/file-text-fill"},
    SystemIcon{"exclamationmark.triangle.fill", "fill/warning-fill"},
    SystemIcon{"gift.fill", "fill/gift-fill"},
    SystemIcon{"house.fill", "fill/house-fill"},
    SystemIcon{"info.circle.fill", "fill/info-fill"},
    SystemIcon{"list.clipboard.fill", "fill/clipboard-text-fill"},
    SystemIcon{"minus", "bold/minus-bold"},
    SystemIcon{"moon.fill", "fill/moon-fill"},
    SystemIcon{"plus", "bold/plus-bold"},
    SystemIcon{"seal.fill", "fill/seal-fill"},
    SystemIcon{"square.and.arrow.up", "bold/export-bold"},
    SystemIcon{"sun.max.fill", "fill/sun-fill"},
    SystemIcon{"wallet.pass.fill", "fill/wallet-fill"},
    SystemIcon{"xmark", "bold/x-bold"},
};

// A symbol glyph stands a little taller than the capitals beside it: at 17 points the platform's
// symbols take 20 to 22 points, so the box is 1.2 times the font size on each side.
constexpr double iconToFontSize = 1.2;

}  // namespace

const IconOutline* systemIconOutline(std::string_view systemName) {
  const auto icon = std::find_if(systemIcons.begin(), systemIcons.end(),
                                 [&](const SystemIcon& i) { return i.name == systemName; });
  return icon == systemIcons.end() ? nullptr : builtInIconOutline(icon->file);
}

Size systemIconSize(Font font) {
  const double side = std::max(0.0, font.size) * iconToFontSize;
  return {side, side};
}

}  // namespace ui
