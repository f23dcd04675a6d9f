#include "ui/layout/frame_element.h"

#include <algorithm>

namespace ui {
namespace {

std::optional<double> clampOptional(std::optional<double> value, std::optional<double> low,
                                    std::optional<double> high) {
  if (!value) return std::nullopt;
  double v = *value;
  if (high) v = std::min(v, *high);
  if (low) v = std::max(v, *low);
  return v;
}

// One axis of a flexible frame's answer.
double flexibleLength(std::optional<double> proposed, double child, std::optional<double> low,
                      std::optional<double> high) {
  const double lower = low.value_or(child);
  const double upper = high.value_or(child);
  return std::max(lower, std::min(upper, proposed.value_or(child)));
}

}  // namespace

Size FixedFrameElement::measure(Proposal proposal) {
  const Size child = children_.front()->sizeThatFits(
      {size_.width ? size_.width : proposal.width, size_.height ? size_.height : proposal.height});
  return {size_.width.value_or(child.width), size_.height.value_or(child.height)};
}

void FixedFrameElement::placeChildren(const Rect& frame) {
  Element& child = *children_.front();
  const Size size = child.sizeThatFits(Proposal::exact(frame.size));
  const Point at = aligned(size_.alignment, frame.size, size);
  child.place({{frame.x() + at.x, frame.y() + at.y}, size});
}

Proposal FlexibleFrameElement::childProposal(Proposal proposal) const {
  const std::optional<double> width = proposal.width ? proposal.width : limits_.idealWidth;
  const std::optional<double> height = proposal.height ? proposal.height : limits_.idealHeight;
  return {clampOptional(width, limits_.minWidth, limits_.maxWidth),
          clampOptional(height, limits_.minHeight, limits_.maxHeight)};
}

Size FlexibleFrameElement::measure(Proposal proposal) {
  const Size child = children_.front()->sizeThatFits(childProposal(proposal));
  const std::optional<double> width = proposal.width ? proposal.width : limits_.idealWidth;
  const std::optional<double> height = proposal.height ? proposal.height : limits_.idealHeight;
  const bool widthLimited = limits_.minWidth || limits_.maxWidth;
  const bool heightLimited = limits_.minHeight || limits_.maxHeight;
  return {widthLimited ? flexibleLength(width, child.width, limits_.minWidth, limits_.maxWidth)
                       : child.width,
          heightLimited ? flexibleLength(height, child.height, limits_.minHeight, limits_.maxHeight)
                        : child.height};
}

void FlexibleFrameElement::placeChildren(const Rect& frame) {
  Element& child = *children_.front();
  const Size size = child.sizeThatFits(childProposal(Proposal::exact(frame.size)));
  const Point at = aligned(limits_.alignment, frame.size, size);
  child.place({{frame.x() + at.x, frame.y() + at.y}, size});
}

}  // namespace ui
