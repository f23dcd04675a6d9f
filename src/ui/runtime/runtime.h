#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/core/animation_curve.h"
#include "ui/core/geometry.h"
#include "ui/core/motion_preference.h"
#include "ui/layout/element.h"
#include "ui/layout/input.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/display_list.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/host_services.h"
#include "ui/runtime/scroll_motion.h"
#include "ui/view/build_scope.h"
#include "ui/view/state.h"
#include "ui/view/view.h"

namespace ui {

// One presentation layer of the window, back to front: the content, then sheets, then the share
// panel, then an alert. Only the topmost layer takes input.
struct Layer {
  enum class Kind { content, sheet, share, alert };
  Kind kind = Kind::content;
  ElementPtr root;
  Rect frame;  // where root is placed, in window points
  // Sheets.
  Identity presenter;
  std::vector<SheetDetent> detents;
  SheetDetent detent = SheetDetent::large;
  bool interactiveDismissDisabled = false;
  std::function<void()> dismiss;
  // Alerts and the share panel.
  AlertContent alert;
  std::string url;
  // Motion. `key` names the presentation across rebuilds. `presented` runs from 0 (off screen
  // or transparent) to 1 (at rest); `entering` tells a presentation on its way in from one on its
  // way out. A leaving layer is drawn until its exit ends but takes no input; `keptAlive` holds
  // the views and element state its elements still refer to.
  Identity key;
  double presented = 1;
  bool entering = false;
  bool leaving = false;
  std::shared_ptr<const void> keptAlive;
};

// A layer of the laid-out tree as tests and tools read it.
struct TreeLayer {
  Layer::Kind kind;
  Rect frame;
  std::vector<TreeNode> nodes;
  std::vector<SheetDetent> detents;
  SheetDetent detent = SheetDetent::large;
  bool interactiveDismissDisabled = false;
  AlertContent alert;
  std::string url;
  // How the layer is composited while it moves (an alert fades and scales about its centre), and
  // whether it is on its way out.
  double opacity = 1;
  double scale = 1;
  bool leaving = false;
};

// Turns the root view into frames and routes input back into it. Owns every piece of state that
// must outlive one rebuild, keyed by identity. Main thread only.
class Runtime final : public BuildScope {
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
  // Whether the window shows something other than what was last drawn: a rebuild is due, or a
  // handler or an update changed what the frame looks like. Input handlers never draw; they mark
  // what they change, and the host's loop, the one place that builds and draws, asks this after
  // update() and advanceAnimations() and calls frameDrawn() once it drew.
  bool needsFrame() const { return dirty_ || layoutDirty_ || frameOwed_; }
  void frameDrawn() { frameOwed_ = false; }
  // How many times the tree was rebuilt; idle windows must not rebuild.
  int buildCount() const { return buildCount_; }

  // Animations read `clock`, which must outlive the runtime or be replaced first. Without one (the
  // default) every animation completes at once, and setting none finishes those running.
  void setAnimationClock(const AnimationClock* clock);
  // With `reduced`, presentations cross-fade in place instead of sliding or scaling. Takes effect
  // from the next presentation.
  void setMotionPreference(MotionPreference preference) { motion_ = preference; }
  MotionPreference motionPreference() const { return motion_; }
  // Whether something still moves: a host keeps asking for frames exactly while so.
  bool isAnimating() const {
    return !transitions_.empty() || !settling_.empty() || releasedPress_.has_value() ||
           !scrolling_.empty();
  }
  // When the next frame is due on the animation clock: now while something moves, the next
  // blink of the caret while a text field has focus, nothing while all stands still.
  std::optional<AnimationClock::TimePoint> nextFrameTime() const;
  // Moves every running animation to the clock's time, places the moving layers again and drops
  // layers that finished leaving. Returns whether anything moved (the frame needs drawing).
  bool advanceAnimations();

  const std::vector<Layer>& layers() const { return layers_; }
  DisplayList displayList() const;
  std::vector<TreeLayer> tree() const;
  ColorScheme colorScheme() const { return colorScheme_; }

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

  // --- BuildScope: for views and elements while building ------------------------------------

  void enterComposite(Identity id, const void* base, size_t size, const char* typeName) override;
  void leaveComposite() override;
  std::shared_ptr<detail::StateSlotBase> stateSlot(
      const void* member, std::type_index type,
      const std::function<std::shared_ptr<detail::StateSlotBase>()>& make) override;
  bool isStateMember(const void* member) const override;

  void registerAppear(Identity id, std::function<void()> action) override;
  void registerTask(Identity id, const std::string& taskId, TaskWork work) override;
  void registerSheet(Identity presenter, Binding<bool> isPresented,
                     std::function<View()> content) override;
  void registerAlert(Identity presenter, AlertContent alert,
                     std::function<void()> onDismiss) override;
  void registerInteractive(Element* element) override;
  void setPreferredColorScheme(ColorScheme scheme) override;
  void retain(View view) override { retained_.push_back(std::move(view)); }

  void openURL(const std::string& url) override { services_.openURL(url); }
  void openShare(std::string url) override;
  void closeShare();

  // --- ElementHost: for built elements -------------------------------------------------------

  bool isPressed(Identity id) const override { return pressed_ && *pressed_ == id; }
  bool isFocused(Identity id) const override { return focused_ && *focused_ == id; }
  bool showsFocusRing(Identity id) const override { return focusRingShown_ && isFocused(id); }
  double pressHighlight(Identity id) const override;
  bool showsCaret(Identity id) const override;
  void focus(Identity id, KeyboardType keyboard) override;
  void clearFocus() override;
  void setClipboardText(const std::string& text) override { services_.setClipboardText(text); }
  std::string clipboardText() override { return services_.clipboardText(); }
  // The element of the current frame with this identity, if it is interactive.
  Element* interactiveElement(Identity id) const;

 private:
  struct Scope {
    bool visited = false;
    // Keyed by the member's offset in the composite value and the stored type.
    std::map<std::pair<size_t, std::type_index>, std::shared_ptr<detail::StateSlotBase>> slots;
    std::unordered_map<std::type_index, std::any> internals;
  };
  struct TaskRecord {
    std::string taskId;
    platform::CancellationToken token;
  };
  struct SheetRecord {
    Identity presenter;
    Binding<bool> isPresented;
    std::function<View()> content;
    Identity declaredBy;
  };
  struct AlertRecord {
    Identity presenter;
    AlertContent content;
    std::function<void()> onDismiss;
  };
  struct PointerSession;
  // A presentation moving from `from` to `to` (how far it is shown) along `curve`.
  struct Transition {
    double from = 0;
    double to = 1;
    AnimationClock::TimePoint start;
    AnimationCurve curve;
    double at(AnimationClock::TimePoint now) const {
      return from + (to - from) * curve.value(now - start);
    }
    bool finished(AnimationClock::TimePoint now) const { return now - start >= curve.duration(); }
  };
  // A released sheet on its way from where the finger left it to where it rests: `offset` points
  // from its resting place at the start, shrinking along the presentation spring.
  struct Settle {
    double offset = 0;
    AnimationClock::TimePoint start;
    // Stays where it was let go rather than springing (a sheet fading out in place).
    bool held = false;
    double at(AnimationClock::TimePoint now) const {
      if (held) return offset;
      return offset * (1 - AnimationCurve::presentationSpring().value(now - start));
    }
  };
  // What leaving layers' elements still refer to after the frame that built them is replaced.
  struct RetiredFrame {
    std::vector<View> views;
    std::vector<Scope> scopes;
  };

  Scope& scope(Identity id);
  std::any& elementSlot(Identity id, std::type_index type) override;
  void buildLayers();
  void layoutLayers();
  void placeLayer(Layer& layer);
  // Starts the motion of layers that came or went in this build; `previousViews` are the views
  // of the frame being replaced.
  void carryMotion(std::vector<Layer>& layers, std::vector<View>& previousViews);
  // The sheet `key` was let go with its top at `releasedTop`: it springs from there to where it
  // now rests, or (when leaving) slides out from there.
  void settleSheet(Identity key, double releasedTop);
  double settleOffset(const Layer& layer) const;
  // The finger left the pressed control: it fades back rather than at once.
  void releasePress();
  void finishVisits(std::vector<std::function<void()>>& effects);
  // advanceAnimations() without marking the frame owed.
  bool advanceMotion();
  // Scroll motion (scroll_motion.cpp). `velocity` is the content's speed along the axis at release.
  Element* findScrollView(Identity id);
  void releaseScrollView(Identity id, double velocity);
  bool advanceScrolling(AnimationClock::TimePoint now);
  void finishScrolling();
  // Stops what moves on its own under `point` in the top layer; returns the scroll view stopped.
  std::optional<Identity> catchScrollMotion(Point point);
  PointerTime pointerTime(PointerTime at) const;
  // The caret's blink restarts, shown, from now (focus came, or the field was edited).
  void restartCaretBlink();
  bool focusedFieldBlinks() const;
  // Presentation motion as drawn (presentation_motion.cpp): how far a layer slides out of its
  // resting place (a share of its size), its opacity and its scale.
  double presentationHidden(const Layer& layer) const;
  double presentationOpacity(const Layer& layer) const;
  double presentationScale(const Layer& layer) const;
  // The topmost layer that takes input: leaving layers take none.
  Layer* topLayer();
  // Whether the layer moves this frame: sliding in or out, springing to rest, or following a
  // finger. Its drawing then changes only by where it is.
  bool isMoving(const Layer& layer) const;
  Element* scrollViewAt(Point point);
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
  bool dirty_ = true;
  bool layoutDirty_ = false;
  // Set by whatever changes the picture; cleared when the host has drawn it.
  bool frameOwed_ = true;
  bool building_ = false;
  int buildCount_ = 0;
  ColorScheme colorScheme_ = ColorScheme::light;
  std::optional<ColorScheme> preferredScheme_;
  std::shared_ptr<std::function<void()>> invalidator_;

  std::unordered_map<Identity, Scope, IdentityHash> scopes_;
  std::vector<Scope*> compositeStack_;
  std::vector<std::pair<const void*, size_t>> compositeBytes_;
  std::vector<const char*> compositeNames_;

  std::unordered_map<Identity, std::function<void()>, IdentityHash> appearing_;
  std::unordered_set<Identity, IdentityHash> appeared_;
  std::unordered_map<Identity, TaskRecord, IdentityHash> tasks_;
  std::unordered_map<Identity, std::pair<std::string, TaskWork>, IdentityHash> requestedTasks_;
  std::vector<SheetRecord> sheets_;
  std::optional<AlertRecord> alert_;
  std::optional<std::string> shareURL_;
  std::unordered_map<Identity, SheetDetent, IdentityHash> sheetDetents_;

  std::vector<Layer> layers_;
  std::vector<View> retained_;
  std::unordered_map<Identity, Element*, IdentityHash> interactive_;

  std::optional<Identity> pressed_;
  std::optional<Identity> focused_;
  // Focus moved by the keyboard shows a ring until a pointer goes down.
  bool focusRingShown_ = false;
  std::unique_ptr<PointerSession> pointer_;
  double sheetDrag_ = 0;

  const AnimationClock* clock_ = nullptr;
  std::unordered_map<Identity, Transition, IdentityHash> transitions_;
  std::unordered_map<Identity, Settle, IdentityHash> settling_;
  struct ReleasedPress {
    Identity id;
    AnimationClock::TimePoint start;
  };
  std::optional<ReleasedPress> releasedPress_;
  std::unordered_map<Identity, ScrollMotion, IdentityHash> scrolling_;
  MotionPreference motion_ = MotionPreference::full;
  AnimationClock::TimePoint caretBlinkStart_{};
  // Whether the caret was shown at the last advance, so a blink is drawn exactly once.
  std::optional<bool> caretShownAtAdvance_;
  // Set while a build retires layers: the scopes this build drops go with them.
  std::shared_ptr<RetiredFrame> retiring_;
};

}  // namespace ui
