#include "ui/layout/frame_element.h"

#include <algorithm>
#include <sstream>
#include <utility>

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

Proposal FixedFrameElement::childProposal(Proposal proposal) const {
  return {size_.width ? size_.width : proposal.width,
          size_.height ? size_.height : proposal.height};
}

Size FixedFrameElement::measure(Proposal proposal) {
  const Size child = children_.front()->sizeThatFits(childProposal(proposal));
  return {size_.width.value_or(child.width), size_.height.value_or(child.height)};
}

void FixedFrameElement::placeChildren(const Rect& frame, Proposal proposal) {
  Element& child = *children_.front();
  const Proposal offered = childProposal(proposal);
  const Point at = aligned(size_.alignment, frame.size, child.sizeThatFits(offered));
  child.place({frame.x() + at.x, frame.y() + at.y}, offered);
}

std::string FixedFrameElement::debugName() const {
  std::ostringstream name;
  name << "Frame(";
  if (size_.width) name << "width: " << *size_.width << (size_.height ? ", " : "");
  if (size_.height) name << "height: " << *size_.height;
  name << ")";
  return name.str();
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

void FlexibleFrameElement::placeChildren(const Rect& frame, Proposal proposal) {
  Element& child = *children_.front();
  // Asked for its ideal length on an axis its limits govern, the frame chose a length the child
  // was not offered; the child is offered that length now, so a shape fills the frame.
  const bool widthChosen = !proposal.width && (limits_.minWidth || limits_.maxWidth);
  const bool heightChosen = !proposal.height && (limits_.minHeight || limits_.maxHeight);
  const Proposal offered = childProposal({widthChosen ? frame.width() : proposal.width,
                                          heightChosen ? frame.height() : proposal.height});
  const Point at = aligned(limits_.alignment, frame.size, child.sizeThatFits(offered));
  child.place({frame.x() + at.x, frame.y() + at.y}, offered);
}

std::string FlexibleFrameElement::debugName() const {
  std::ostringstream name;
  const char* separator = "";
  name << "Frame(";
  for (const auto& [label, value] :
       {std::pair{"minWidth", limits_.minWidth}, std::pair{"idealWidth", limits_.idealWidth},
        std::pair{"maxWidth", limits_.maxWidth}, std::pair{"minHeight", limits_.minHeight},
        std::pair{"idealHeight", limits_.idealHeight}, std::pair{"maxHeight", limits_.maxHeight}}) {
    if (!value) continue;
    name << separator << label << ": " << *value;
    separator = ", ";
  }
  name << ")";
  return name.str();
}

}  // namespace ui
