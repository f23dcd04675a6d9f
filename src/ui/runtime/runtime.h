#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/core/motion_preference.h"
#include "ui/layout/element.h"
#include "ui/layout/input.h"
#include "ui/render/display_list.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/focus_controller.h"
#include "ui/runtime/host_services.h"
#include "ui/runtime/layer.h"
#include "ui/runtime/parts_build_scope.h"
#include "ui/runtime/pointer_router.h"
#include "ui/runtime/presentation_stack.h"
#include "ui/runtime/scroll_motion.h"
#include "ui/runtime/state_store.h"
#include "ui/view/build_scope.h"
#include "ui/view/view.h"

namespace ui {

// Turns the root view into frames and routes input back into it. It coordinates its parts (the
// state store, the presentation stack, the pointer router, scroll motion and keyboard focus) and
// owns the frame loop: what changed is marked by kind (a rebuild, a new layout, a repaint) and the
// host's loop brings the tree up to date and draws. Main thread only.
class Runtime final : public PartsBuildScope {
 public:
  Runtime(View root, HostServices& services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void setWindowSize(Size size);
  Size windowSize() const override { return windowSize_; }

  // Something changed: the next update() rebuilds. Cheap; may be called many times per frame.
  void invalidate() override;
  bool needsUpdate() const { return dirty_ || layoutDirty_; }
  // Something moved while the views stay as they are (a scroll offset, a dragged sheet): the next
  // update() lays the tree out again without rebuilding it.
  void markNeedsLayout();
  // Something drawn changed while the tree stays as it is (a press, the focus ring): the next
  // frame draws again without rebuilding.
  void markNeedsPaint();
  // Rebuilds and lays out when needed (or only lays out, when nothing asked for a rebuild), then
  // runs appear actions and task changes (repeating while they change state). Returns whether the
  // tree was rebuilt or laid out.
  bool update();
  // Whether the window shows something other than what was last drawn: a rebuild or a layout is
  // due, or a handler or an update changed what the frame looks like. Input handlers never draw;
  // they mark what they change, and the host's loop, the one place that builds and draws, asks
  // this after update() and advanceAnimations() and calls frameDrawn() once it drew.
  bool needsFrame() const { return dirty_ || layoutDirty_ || frameOwed_; }
  void frameDrawn() { frameOwed_ = false; }
  // How many times the tree was rebuilt; idle windows must not rebuild.
  int buildCount() const { return buildCount_; }

  // Animations read `clock`, which must outlive the runtime or be replaced first. Without one (the
  // default) every animation completes at once, and setting none finishes those running.
  void setAnimationClock(const AnimationClock* clock);
  // With `reduced`, presentations cross-fade in place instead of sliding or scaling. Takes effect
  // from the next presentation.
  void setMotionPreference(MotionPreference preference) {
    presentations_.setMotionPreference(preference);
  }
  MotionPreference motionPreference() const { return presentations_.motionPreference(); }
  // The reader's text size as a factor of the text styles' sizes (see Font::atTextScale): a
  // change rebuilds and lays out every layer at the new size. Factors that are not positive and
  // finite count as 1.
  void setTextScale(double factor);
  double textScale() const { return presentations_.textScale(); }
  // Whether something still moves: a host keeps asking for frames exactly while so.
  bool isAnimating() const {
    return presentations_.isAnimating() || pointer_.isFading() || scrolls_.isMoving();
  }
  // When the next frame is due on the animation clock: now while something moves, the next
  // blink of the caret while a text field has focus, nothing while all stands still.
  std::optional<AnimationClock::TimePoint> nextFrameTime() const;
  // Moves every running animation to the clock's time, places the moving layers again and drops
  // layers that finished leaving. Returns whether anything moved (the frame needs drawing).
  bool advanceAnimations();

  const std::vector<Layer>& layers() const { return presentations_.layers(); }
  DisplayList displayList() const { return presentations_.displayList(); }
  std::vector<TreeLayer> tree() const { return presentations_.tree(); }
  ColorScheme colorScheme() const { return presentations_.colorScheme(); }

  // Input, in window points, at `at` on the animation clock's timeline (the clock's present when
  // not given); a host that knows when an event happened passes it, so a drag's speed at release
  // does not depend on when the event was handled. Taps reach only the topmost layer. A drag of
  // a scroll view that ends with speed flings it on; content pulled past an end springs back; a
  // touch on a scroll view that moves on its own stops it and activates nothing. Tab and Shift+Tab
  // move keyboard focus through the top layer's fields and buttons; Return or Space presses a
  // focused button; Escape presses an alert's button or closes a sheet that may be swiped away.
  // Other keys go to the focused field.
  using PointerTime = std::optional<AnimationClock::TimePoint>;
  void pointerDown(Point point, PointerTime at = std::nullopt);
  void pointerMoved(Point point, PointerTime at = std::nullopt);
  void pointerUp(Point point, PointerTime at = std::nullopt);
  // The system took the pointer for a gesture of its own (a shell's swipe from the screen's
  // edge): the gesture ends where it is and does nothing, as a finger resting before it lifts
  // would not: no tap, no fling, and a dragged list or sheet settles from where it was.
  void pointerCancel();
  void scrollWheel(Point point, double dx, double dy);
  void key(Key key, KeyModifiers modifiers = {});
  void textInput(const std::string& text);
  void textComposition(const std::string& text, int cursor);

  // Closes the topmost presentation as the user would: an alert's button, the share panel, or a
  // sheet swiped away. False when there is none or the sheet refuses interactive dismissal.
  bool dismissTopPresentation();
  // Scrolls every scroll view whose content holds the element drawn at `rect` (a node of the
  // top layer's tree) so the rect is visible. Returns whether any offset changed; the next
  // update() lays the tree out at the new offsets.
  bool scrollIntoView(Rect rect);

  HostServices& services() { return services_; }

  // --- BuildScope: for views and elements while building (the rest: PartsBuildScope) --------

  void retain(View view) override { retained_.push_back(std::move(view)); }

  void openURL(const std::string& url) override { services_.openURL(url); }
  void closeShare() { presentations_.closeShare(); }

  // --- ElementHost: for built elements -------------------------------------------------------

  bool isPressed(Identity id) const override { return pointer_.isPressed(id); }
  bool isFocused(Identity id) const override { return focus_.isFocused(id); }
  bool showsFocusRing(Identity id) const override { return focus_.showsFocusRing(id); }
  double pressHighlight(Identity id) const override { return pointer_.pressHighlight(id); }
  bool showsCaret(Identity id) const override { return focus_.showsCaret(id); }
  void focus(Identity id, KeyboardType keyboard) override { focus_.focusField(id, keyboard); }
  void clearFocus() override { focus_.clear(); }
  void setClipboardText(const std::string& text) override { services_.setClipboardText(text); }
  std::string clipboardText() override { return services_.clipboardText(); }
  // The element of the current frame with this identity, if it is interactive.
  Element* interactiveElement(Identity id) const { return store_.interactiveElement(id); }

 private:
  // One build of every layer, the state and actions it leaves, then its layout.
  std::vector<std::function<void()>> build();
  // advanceAnimations() without marking the frame owed.
  bool advanceMotion();
  PointerTime pointerTime(PointerTime at) const;
  // The scroll view of the current frame with this identity, in any layer, topmost first.
  Element* findScrollView(Identity id);
  ScrollMotions::Finder scrollViewFinder() {
    return [this](Identity id) { return findScrollView(id); };
  }
  // Scrolls the scroll views holding `target` under `root` to show `rect`, or `margin` (which
  // holds rect) in those whose content it fits in. Returns whether any offset changed.
  bool reveal(Element& root, const Element& target, Rect rect, Rect margin);
  // Keyboard focus (keyboard_focus.cpp). keyMovesFocus returns whether the key was used.
  bool keyMovesFocus(Key key, KeyModifiers modifiers);
  void moveKeyboardFocus(bool backwards);
  bool pressFocusedButton();
  bool closeTopPresentationByKey();

  View root_;
  HostServices& services_;
  Size windowSize_{390, 844};
  // What is owed, by kind: a rebuild, a layout of the tree as it is, a drawing of it.
  bool dirty_ = true;
  bool layoutDirty_ = false;
  bool frameOwed_ = true;
  bool building_ = false;
  int buildCount_ = 0;
  const AnimationClock* clock_ = nullptr;
  // The views of the frame built last, which its elements refer to.
  std::vector<View> retained_;

  StateStore store_;
  PresentationStack presentations_;
  PointerRouter pointer_;
  ScrollMotions scrolls_;
  FocusController focus_;
};

}  // namespace ui
