#include "ui/layout/stack_element.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>

#include "ui/core/system_metrics.h"

namespace ui {
namespace {

// Room on the stack for one allocation's working memory: enough for a few dozen children, so a
// rebuild allocates nothing to lay out its stacks (a larger stack spills over to the heap).
class AllocationScratch {
 public:
  std::pmr::memory_resource& resource() { return arena_; }

 private:
  std::array<std::byte, 1536> buffer_;
  std::pmr::monotonic_buffer_resource arena_{buffer_.data(), buffer_.size()};
};

}  // namespace

StackElement::StackElement(Identity id, EnvironmentPtr environment, Axis axis,
                           double crossAlignment, std::optional<double> spacing,
                           std::vector<ElementPtr> children)
    : Element(id, std::move(environment)),
      axis_(axis),
      crossAlignment_(crossAlignment),
      spacing_(spacing) {
  visible_.reserve(children.size());
  children_.reserve(children.size());
  for (auto& child : children) {
    if (child->isEmpty()) continue;
    if (child->isSpacer()) {
      // Spacers may sit under pass-through modifiers; find the spacer itself.
      Element* e = child.get();
      while (e != nullptr && dynamic_cast<SpacerElement*>(e) == nullptr) {
        e = e->children().empty() ? nullptr : e->children().front().get();
      }
      if (auto* spacer = dynamic_cast<SpacerElement*>(e)) spacer->setAxis(axis);
    }
    visible_.push_back(child.get());
    addChild(std::move(child));
  }
}

double StackElement::spacingBefore(size_t visibleIndex) const {
  if (visibleIndex == 0) return 0;
  if (spacing_) return *spacing_;
  // Standard spacing separates views; a spacer brings its own room.
  const bool nextToSpacer =
      visible_[visibleIndex]->isSpacer() || visible_[visibleIndex - 1]->isSpacer();
  return nextToSpacer ? 0 : metrics::standardSpacing;
}

bool StackElement::keepsChildrenInside() const {
  for (size_t i = 0; i < visible_.size(); ++i) {
    if (spacingBefore(i) < 0) return false;
  }
  return true;
}

StackElement::Allocation StackElement::allocate(Proposal proposal,
                                                std::pmr::memory_resource& scratch) {
  const size_t count = visible_.size();
  Allocation result{std::pmr::vector<Proposal>(count, &scratch),
                    std::pmr::vector<Size>(count, &scratch)};
  if (count == 0) return result;

  double spacing = 0;
  for (size_t i = 0; i < count; ++i) spacing += spacingBefore(i);
  const std::optional<double> cross = axis_ == Axis::horizontal ? proposal.height : proposal.width;
  const std::optional<double> main = proposal.along(axis_);

  if (!main) {
    // Pass 1a: an unspecified length asks every child for its ideal length.
    for (size_t i = 0; i < count; ++i) {
      result.proposals[i] = proposalAlong(axis_, std::nullopt, cross);
      result.sizes[i] = visible_[i]->sizeThatFits(result.proposals[i]);
    }
  } else {
    // Pass 1b: spacers only take what is left, so first set their minimum lengths aside. Order
    // the other children from least to most flexible (how much their length can change between
    // a proposal of zero and of infinity) and offer each an even share of what remains; the
    // spacers then split the rest.
    std::pmr::vector<double> flexibility(count, &scratch);
    double spacerMinimum = 0;
    for (size_t i = 0; i < count; ++i) {
      const double least =
          mainOf(axis_, visible_[i]->sizeThatFits(proposalAlong(axis_, 0.0, cross)));
      const double most =
          mainOf(axis_, visible_[i]->sizeThatFits(proposalAlong(axis_, infinity, cross)));
      flexibility[i] = most - least;
      if (visible_[i]->isSpacer()) spacerMinimum += least;
    }
    std::pmr::vector<size_t> order(count, &scratch);
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the children's order (a stable sort would want a buffer of its own).
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (visible_[a]->isSpacer() != visible_[b]->isSpacer()) return !visible_[a]->isSpacer();
      if (flexibility[a] != flexibility[b]) return flexibility[a] < flexibility[b];
      return a < b;
    });
    const size_t spacers = static_cast<size_t>(
        std::count_if(visible_.begin(), visible_.end(), [](Element* e) { return e->isSpacer(); }));
    double remaining = *main - spacing - spacerMinimum;
    size_t left = count - spacers;
    for (const size_t i : order) {
      if (visible_[i]->isSpacer() && left == 0) {
        // First spacer: give back the minimum set aside and share the rest among spacers.
        remaining += spacerMinimum;
        spacerMinimum = 0;
        left = spacers;
      }
      const double share = std::max(0.0, remaining) / static_cast<double>(left);
      result.proposals[i] = proposalAlong(axis_, share, cross);
      result.sizes[i] = visible_[i]->sizeThatFits(result.proposals[i]);
      remaining -= mainOf(axis_, result.sizes[i]);
      --left;
    }
  }
  result.main = spacing;
  for (const Size& s : result.sizes) {
    result.main += mainOf(axis_, s);
    result.cross = std::max(result.cross, crossOf(axis_, s));
  }
  return result;
}

Size StackElement::measure(Proposal proposal) {
  AllocationScratch scratch;
  const Allocation allocation = allocate(proposal, scratch.resource());
  return sizeAlong(axis_, allocation.main, allocation.cross);
}

void StackElement::placeChildren(const Rect& frame, Proposal proposal) {
  // Pass 2: lay children out along the main axis in order, aligned across, each with what it was
  // offered when the stack chose its size. (Sharing out the chosen length again would differ
  // wherever the stack overflowed or a greedy child took more than its ideal share.) The
  // children's answers are memoised, so this costs no measuring.
  AllocationScratch scratch;
  const Allocation allocation = allocate(proposal, scratch.resource());
  const double crossLength = crossOf(axis_, frame.size);
  double position = 0;
  for (size_t i = 0; i < visible_.size(); ++i) {
    position += spacingBefore(i);
    const Size size = allocation.sizes[i];
    const double crossOffset = (crossLength - crossOf(axis_, size)) * crossAlignment_;
    const Point at =
        axis_ == Axis::horizontal ? Point{position, crossOffset} : Point{crossOffset, position};
    visible_[i]->place({frame.x() + at.x, frame.y() + at.y}, allocation.proposals[i]);
    position += mainOf(axis_, size);
  }
}

Size SpacerElement::measure(Proposal proposal) {
  const double least = minLength();
  if (!axis_) {
    return {std::max(least, proposal.width.value_or(least)),
            std::max(least, proposal.height.value_or(least))};
  }
  const double main = std::max(least, proposal.along(*axis_).value_or(least));
  return sizeAlong(*axis_, main, 0);
}

Size ZStackElement::measure(Proposal proposal) {
  Size size;
  for (const ElementPtr& child : children_) {
    if (child->isEmpty()) continue;
    const Size s = child->sizeThatFits(proposal);
    size.width = std::max(size.width, s.width);
    size.height = std::max(size.height, s.height);
  }
  return size;
}

void ZStackElement::placeChildren(const Rect& frame, Proposal proposal) {
  for (const ElementPtr& child : children_) {
    const Point at = aligned(alignment_, frame.size, child->sizeThatFits(proposal));
    child->place({frame.x() + at.x, frame.y() + at.y}, proposal);
  }
}

}  // namespace ui
