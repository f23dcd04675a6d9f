#pragma once

#include "ui/ui.h"

namespace orvix {

// The coming payment card, drawn: a teal, green and indigo body with a thin light rim, the brand
// word, "VISA", a gold chip, a masked number, a daily limit and the network, over a glow.
//
// Every text is fixed (the same with or without a wallet). The palette reaches only the rim's
// last gradient colour and the glow, both `accent`; the body, the texts and the chip look the same
// in both appearances. The card is 212 points high at every width and spans the width offered.
struct OrvixVisaCard {
  ui::View body() const;
};

// The card's gold chip, 48 x 36: a gradient plate, a small outlined pad and two thin grooves.
struct CardChip {
  ui::View body() const;
};

}  // namespace orvix
