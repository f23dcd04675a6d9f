// The runtime's frame loop: what is owed by kind (rebuild, layout, repaint), and bringing the tree
// up to date. Input routing and keyboard focus live in files of their own; the state, the
// presentations, the pointer, scroll motion and focus are parts with their own headers.
#include "ui/runtime/runtime.h"

#include <cmath>

#include "ui/runtime/build_checks.h"

namespace ui {

Runtime::Runtime(View root, HostServices& services)
    : PartsBuildScope(store_, presentations_),
      root_(std::move(root)),
      services_(services),
      store_([this] { invalidate(); }),
      presentations_(services, [this] { invalidate(); }),
      pointer_([this] { markNeedsPaint(); }),
      focus_(services, [this] { markNeedsPaint(); }) {}

Runtime::~Runtime() = default;

void Runtime::setWindowSize(Size size) {
  if (size == windowSize_) return;
  windowSize_ = size;
  presentations_.setWindowSize(size);
  invalidate();
}

void Runtime::setTextScale(double factor) {
  if (!std::isfinite(factor) || factor <= 0) factor = 1;
  if (factor == presentations_.textScale()) return;
  presentations_.setTextScale(factor);
  invalidate();
}

void Runtime::invalidate() {
  if (dirty_) return;
  dirty_ = true;
  if (!building_) services_.requestFrame();
}

void Runtime::markNeedsLayout() {
  if (dirty_ || layoutDirty_) return;
  layoutDirty_ = true;
  if (!building_ && !frameOwed_) services_.requestFrame();
}

void Runtime::markNeedsPaint() {
  // A frame already owed or an update already marked has asked the host for a frame.
  const bool asked = frameOwed_ || dirty_ || layoutDirty_;
  frameOwed_ = true;
  if (!asked && !building_) services_.requestFrame();
}

bool Runtime::update() {
  if (!dirty_ && !layoutDirty_) return false;
  // Whoever brings the tree up to date (the host's loop, or a handler that must act on the tree
  // the person sees) leaves the new picture owed to the window.
  frameOwed_ = true;
  if (!dirty_) {
    // Only places moved: lay the same elements out again. A lazy stack that finds rows in view
    // it did not build asks for a rebuild as it is placed, and gets it below.
    layoutDirty_ = false;
    building_ = true;
    presentations_.layout();
    building_ = false;
    if (!dirty_) return true;
  }
  layoutDirty_ = false;
  // Appear actions and task starts may change state; settle that before drawing, but never loop
  // forever on a view that changes state every time it appears.
  for (int pass = 0; pass < buildPassesPerUpdate && dirty_; ++pass) {
    dirty_ = false;
    building_ = true;
    std::vector<std::function<void()>> effects = build();
    building_ = false;
    ++buildCount_;
    for (auto& effect : effects) effect();
  }
  if (dirty_ && checksBuilds) failUnsettledBuild();
  return true;
}

std::vector<std::function<void()>> Runtime::build() {
  const ActiveBuildScope active(*this);
  store_.beginBuild();
  presentations_.beginBuild();
  // The previous frame's views stay alive until its elements are gone, or longer while layers
  // built from them leave.
  std::vector<View> previousViews = std::move(retained_);
  retained_.clear();
  presentations_.build(*this, root_, std::move(previousViews));
  // Scopes no longer visited are dropped, unless layers retired by this build still draw with
  // them while they leave.
  const std::shared_ptr<RetiredFrame> retiring = presentations_.takeRetiring();
  std::vector<std::function<void()>> effects =
      store_.finishBuild(retiring ? &retiring->scopes : nullptr);
  if (const auto focused = focus_.focused(); focused && !store_.interactiveElement(*focused)) {
    focus_.forget();
  }
  presentations_.layout();
  return effects;
}

void Runtime::setAnimationClock(const AnimationClock* clock) {
  clock_ = clock;
  focus_.setAnimationClock(clock);
  pointer_.setAnimationClock(clock);
  scrolls_.setAnimationClock(clock);
  if (clock_ != nullptr) {
    presentations_.setAnimationClock(clock);
    return;
  }
  // Everything that moved is where it would have come to rest.
  if (scrolls_.finish(scrollViewFinder()) && !dirty_) layoutDirty_ = true;
  presentations_.setAnimationClock(nullptr);
  if (dirty_ || layoutDirty_) {
    update();
  } else if (!layers().empty()) {
    presentations_.layout();
  }
  frameOwed_ = true;
  services_.requestFrame();
}

std::optional<AnimationClock::TimePoint> Runtime::nextFrameTime() const {
  if (clock_ == nullptr) return std::nullopt;
  if (isAnimating()) return clock_->now();
  return focus_.nextBlink();
}

bool Runtime::advanceAnimations() {
  const bool moved = advanceMotion();
  if (moved) frameOwed_ = true;
  return moved;
}

bool Runtime::advanceMotion() {
  if (clock_ == nullptr) return false;
  const AnimationClock::TimePoint now = clock_->now();
  // A blinking caret needs the frame drawn again only when it shows or hides.
  bool moved = focus_.blinkedSinceLastAsked();
  if (!isAnimating()) return moved;
  if (scrolls_.advance(now, scrollViewFinder())) {
    // Lay out again at the new offsets; a lazy stack that scrolls rows into view it has not built
    // asks for a rebuild as it is placed. A frame is being drawn already, so no other is asked for.
    if (!dirty_) layoutDirty_ = true;
    update();
    moved = true;
  }
  if (presentations_.advance(now)) moved = true;
  if (pointer_.advance(now)) moved = true;
  return moved;
}

}  // namespace ui
