#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/view/environment.h"
#include "ui/view/identity.h"

namespace ui {

class Element;
class Painter;
class TreeWriter;
class Runtime;
struct PointerEvent;
using ElementPtr = std::unique_ptr<Element>;

// How an element responds to a pointer landing on it.
enum class HitResult { none, target };

// The built form of a view for one frame: sized by the propose / choose / place protocol, then
// drawn into a display list and described in the tree dump.
//
// Pass 1 (sizing): a parent calls sizeThatFits(proposal) any number of times; the child answers
//   with the size it chooses. Answers are memoised per proposal for the frame.
// Pass 2 (placing): the parent calls place(frame) once, in window points; the element places its
//   children inside.
// Pass 3 (painting and describing): paint() emits drawing commands; describe() emits tree nodes.
class Element {
 public:
  Element(Identity id, EnvironmentPtr environment)
      : id_(id), environment_(std::move(environment)) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  Size sizeThatFits(Proposal proposal);
  void place(Rect frame);

  virtual void paint(Painter& painter) const;
  virtual void describe(TreeWriter& writer) const;

  // The deepest interactive element under `point` (window points), or null. Children are tried
  // front to back.
  virtual Element* hitTest(Point point);
  virtual bool interactive() const { return false; }
  // A tap released inside an interactive element (point in window points).
  virtual void activate(Point point) { (void)point; }

  // Spacers stretch along a stack's main axis only; stacks ask.
  virtual bool isSpacer() const { return false; }
  // Views that take no space and draw nothing (an empty view, a false condition) are skipped by
  // stacks, so they add no spacing.
  virtual bool isEmpty() const { return false; }

  Identity id() const { return id_; }
  const Environment& environment() const { return *environment_; }
  const EnvironmentPtr& environmentPtr() const { return environment_; }
  const Rect& frame() const { return frame_; }
  const std::vector<ElementPtr>& children() const { return children_; }
  void addChild(ElementPtr child) { children_.push_back(std::move(child)); }

 protected:
  // Pass 1 for this element's kind. Called once per distinct proposal per frame.
  virtual Size measure(Proposal proposal) = 0;
  // Pass 2 for this element's kind: place children inside `frame` (already stored).
  virtual void placeChildren(const Rect& frame) { (void)frame; }

  std::vector<ElementPtr> children_;

 private:
  struct Measured {
    Proposal proposal;
    Size size;
  };

  Identity id_;
  EnvironmentPtr environment_;
  Rect frame_;
  std::vector<Measured> measured_;
};

}  // namespace ui
