#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/core/animation_curve.h"
#include "ui/core/geometry.h"
#include "ui/core/motion_preference.h"
#include "ui/render/display_list.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/host_services.h"
#include "ui/runtime/layer.h"
#include "ui/runtime/retired_frame.h"
#include "ui/view/build_scope.h"
#include "ui/view/view.h"

namespace ui {

// The window's layers, back to front: the content, the sheets views present, the share panel, an
// alert. It builds them from what views declare, places them in the window, moves them as they
// come and go (and as a finger drags a sheet), and draws and describes them. `invalidate` is
// called when a presentation opens or closes, which needs the views built again. Main thread only.
class PresentationStack {
 public:
  PresentationStack(HostServices& services, std::function<void()> invalidate);

  void setWindowSize(Size size) { window_ = size; }
  // Presentations move on `clock`; setting none finishes every motion at once.
  void setAnimationClock(const AnimationClock* clock);
  void setMotionPreference(MotionPreference preference) { motion_ = preference; }
  // The reader's text size, which every layer's environment starts from (Runtime::setTextScale).
  void setTextScale(double factor) { textScale_ = factor; }
  double textScale() const { return textScale_; }
  MotionPreference motionPreference() const { return motion_; }

  // --- What views declare while they are built ------------------------------------------------
  void registerSheet(Identity presenter, Binding<bool> isPresented, std::function<View()> content);
  void registerAlert(Identity presenter, AlertContent alert, std::function<void()> onDismiss);
  void setPreferredColorScheme(ColorScheme scheme) { preferredScheme_ = scheme; }
  void openShare(std::string url);
  void closeShare();

  // A build starts: views declare their presentations afresh.
  void beginBuild();
  // Builds every layer in `scope`: the content from `root`, then what the views declared. The
  // views built for presentations are handed to `scope` to keep. `previousViews` (those of the
  // frame being replaced) stay alive as long as layers that leave in this build are drawn.
  void build(BuildScope& scope, const View& root, std::vector<View> previousViews);
  // What layers retired by the last build keep alive, if any did; the caller adds the state they
  // still draw with. Taken once.
  std::shared_ptr<RetiredFrame> takeRetiring() { return std::move(retiring_); }
  // Places every layer in the window, as it is presented now.
  void layout();

  const std::vector<Layer>& layers() const { return layers_; }
  // The topmost layer that takes input: leaving layers take none.
  Layer* topLayer();
  ColorScheme colorScheme() const { return colorScheme_; }
  DisplayList displayList() const;
  std::vector<TreeLayer> tree() const;

  // A finger drags the top sheet `amount` points down from where it rests (negative: up).
  void dragTopSheet(double amount) { drag_ = amount; }
  // The finger let the dragged sheet go `dy` below where the drag started: it changes detent,
  // is dismissed, or stays. Returns the sheet and where its top was let go, for settleSheet()
  // once the views are built again.
  struct ReleasedSheet {
    Identity key;
    double releasedTop = 0;
  };
  std::optional<ReleasedSheet> releaseTopSheet(double dy);
  // The sheet `key` was let go with its top at `releasedTop`: it springs from there to where it
  // now rests, or (when leaving) slides out from there.
  void settleSheet(Identity key, double releasedTop);
  // Closes the topmost presentation as the user would. False when there is none or the sheet
  // refuses interactive dismissal.
  bool dismissTop();

  // Whether a presentation still moves.
  bool isAnimating() const { return !transitions_.empty() || !settling_.empty(); }
  // Moves every presentation to `now` and drops layers that finished leaving. Returns whether
  // anything moved.
  bool advance(AnimationClock::TimePoint now);

 private:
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

  void place(Layer& layer);
  // Starts the motion of layers that came or went in this build; `previousViews` are the views
  // of the frame being replaced.
  void carryMotion(std::vector<Layer>& layers, std::vector<View>& previousViews);
  double settleOffset(const Layer& layer) const;
  // Whether the layer moves this frame: sliding in or out, springing to rest, or following a
  // finger. Its drawing then changes only by where it is.
  bool isMoving(const Layer& layer) const;
  // Presentation motion as drawn: how far a layer slides out of its resting place (a share of its
  // size), its opacity and its scale.
  double hiddenShare(const Layer& layer) const;
  double opacity(const Layer& layer) const;
  double scale(const Layer& layer) const;

  HostServices& services_;
  std::function<void()> invalidate_;
  Size window_{390, 844};
  const AnimationClock* clock_ = nullptr;
  MotionPreference motion_ = MotionPreference::full;
  double textScale_ = 1;
  ColorScheme colorScheme_ = ColorScheme::light;
  std::optional<ColorScheme> preferredScheme_;

  std::vector<SheetRecord> sheets_;
  std::optional<AlertRecord> alert_;
  std::optional<std::string> shareURL_;
  std::unordered_map<Identity, SheetDetent, IdentityHash> sheetDetents_;

  std::vector<Layer> layers_;
  std::optional<double> drag_;
  std::unordered_map<Identity, Transition, IdentityHash> transitions_;
  std::unordered_map<Identity, Settle, IdentityHash> settling_;
  // Set while a build retires layers: the scopes that build drops go with them.
  std::shared_ptr<RetiredFrame> retiring_;
};

}  // namespace ui
