#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/layout/environment.h"
#include "ui/layout/identity.h"

namespace ui {

class Element;
class Painter;
class TreeWriter;
class Scrollable;
struct PointerEvent;
using ElementPtr = std::unique_ptr<Element>;

// How an element responds to a pointer landing on it.
enum class HitResult { none, target };

// The built form of a view for one frame: sized by the propose / choose / place protocol, then
// drawn into a display list and described in the tree dump.
//
// Pass 1 (sizing): a parent calls sizeThatFits(proposal) any number of times; the child answers
//   with the size it chooses. Answers are memoised per proposal for the frame.
// Pass 2 (placing): the parent calls place(origin, proposal) once, in window points, with the
//   proposal whose answer it kept; the element's frame is that answer at `origin`, so a parent
//   cannot force a size the child did not choose. The element then places its children with the
//   proposals that produced its own answer, not with new ones made from its frame: a stack that
//   overflowed its proposal, or that shared a length among children of different flexibility,
//   would share it differently when asked again for the length it chose.
// Pass 3 (painting and describing): paint() emits drawing commands; describe() emits tree nodes.
//
// Debug builds check the promises the passes rest on (see layout_promise.h).
class Element {
 public:
  Element(Identity id, EnvironmentPtr environment)
      : id_(id), environment_(std::move(environment)) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  Size sizeThatFits(Proposal proposal);
  void place(Point origin, Proposal proposal);

  virtual void paint(Painter& painter) const;
  virtual void describe(TreeWriter& writer) const;

  // The deepest interactive element under `point` (window points), or null. Children are tried
  // front to back.
  virtual Element* hitTest(Point point);
  virtual bool interactive() const { return false; }
  // A tap released inside an interactive element (point in window points).
  virtual void activate(Point point) { (void)point; }

  // The element's scrolling, when its content moves under drags and wheels (see scrollable.h).
  virtual Scrollable* scrollable() { return nullptr; }

  // Spacers stretch along a stack's main axis only; stacks ask.
  virtual bool isSpacer() const { return false; }
  // Views that take no space and draw nothing (an empty view, a false condition) are skipped by
  // stacks, so they add no spacing.
  virtual bool isEmpty() const { return false; }

  // Whether every child lies inside this element's frame once placed: a promise the element's
  // own rules make (a stack with no negative spacing, a layer stack, padding), checked in debug
  // builds. Frames, offsets and scroll views may let children stand out.
  virtual bool keepsChildrenInside() const { return false; }
  // What the element is called in the toolkit's own words ("VStack", "Text(\"Done\")"), for
  // messages that name a place in the tree.
  virtual std::string debugName() const;

  Identity id() const { return id_; }
  const Environment& environment() const { return *environment_; }
  const EnvironmentPtr& environmentPtr() const { return environment_; }
  const Rect& frame() const { return frame_; }
  const std::vector<ElementPtr>& children() const { return children_; }
  const Element* parent() const { return parent_; }
  void addChild(ElementPtr child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
  }

 protected:
  // Pass 1 for this element's kind. Called once per distinct proposal per frame.
  virtual Size measure(Proposal proposal) = 0;
  // Pass 2 for this element's kind: place children inside `frame` (already stored), which is this
  // element's answer to `proposal`.
  virtual void placeChildren(const Rect& frame, Proposal proposal) {
    (void)frame;
    (void)proposal;
  }

  std::vector<ElementPtr> children_;

 private:
  struct Measured {
    Proposal proposal;
    Size size;
  };

  Identity id_;
  EnvironmentPtr environment_;
  Element* parent_ = nullptr;
  Rect frame_;
  // This frame's answers, oldest first. An element is asked a handful of distinct proposals (a
  // stack probes each child at zero, at infinity and at its share), so the first few are kept in
  // place: a heap block per element per frame was a fifth of a rebuild's allocations.
  static constexpr std::size_t measuredInPlace = 4;
  std::array<Measured, measuredInPlace> measuredFirst_{};
  std::uint8_t measuredFirstCount_ = 0;
  std::vector<Measured> measuredMore_;
};

}  // namespace ui
