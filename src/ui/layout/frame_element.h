#pragma once

#include <optional>
#include "ui/layout/element.h"

#include "ui/core/geometry.h"

namespace ui {

// A fixed frame: the given axes take exactly that length, the others the child's own.
struct FrameSize {
  std::optional<double> width;
  std::optional<double> height;
  Alignment alignment = Alignment::center();
};

// A flexible frame: the proposal clamped between min and max per axis (ideal when unspecified).
struct FrameLimits {
  std::optional<double> minWidth;
  std::optional<double> idealWidth;
  std::optional<double> maxWidth;
  std::optional<double> minHeight;
  std::optional<double> idealHeight;
  std::optional<double> maxHeight;
  Alignment alignment = Alignment::center();
};

// `.frame(width:height:alignment:)`: the given axes are exactly that long whatever the child
// chooses; the child is offered that length and aligned inside.
class FixedFrameElement final : public Element {
 public:
  FixedFrameElement(Identity id, EnvironmentPtr environment, FrameSize size, ElementPtr child)
      : Element(id, std::move(environment)), size_(size) {
    addChild(std::move(child));
  }
  std::string debugName() const override;

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  Proposal childProposal(Proposal proposal) const;
  FrameSize size_;
};

// `.frame(minWidth:idealWidth:maxWidth:...)`: on each axis the proposal (or the ideal length when
// the proposal is unspecified) is clamped between the limits and offered to the child; the frame
// then takes the proposal clamped between min (else the child's length) and max (else the
// child's length). So `maxWidth: infinity` takes all it is offered, and min = max fixes a length.
// When placed, the child is offered what it was offered while sizing, except on an axis where the
// frame was asked for its ideal length and its limits chose another: there it is offered the
// frame's length, so a shape fills a frame whose limits fixed its height inside a scroll view.
class FlexibleFrameElement final : public Element {
 public:
  FlexibleFrameElement(Identity id, EnvironmentPtr environment, FrameLimits limits,
                       ElementPtr child)
      : Element(id, std::move(environment)), limits_(limits) {
    addChild(std::move(child));
  }
  std::string debugName() const override;

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  Proposal childProposal(Proposal proposal) const;
  FrameLimits limits_;
};

}  // namespace ui
