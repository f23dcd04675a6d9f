// How presentations move: each layer that comes or goes gets a transition on the runtime's one
// animation clock; a layer that went away keeps being drawn, taking no input, until it has left.
#include <algorithm>

#include "ui/core/system_metrics.h"
#include "ui/runtime/presentation_stack.h"

namespace ui {
namespace {

AnimationCurve presentationCurve(Layer::Kind kind, MotionPreference motion) {
  if (motion == MotionPreference::reduced) {
    return AnimationCurve::easeInOut(
        std::chrono::milliseconds(metrics::reducedMotionFadeMilliseconds));
  }
  return kind == Layer::Kind::alert
             ? AnimationCurve::easeInOut(std::chrono::milliseconds(metrics::alertFadeMilliseconds))
             : AnimationCurve::presentationSpring();
}

const Layer* presentedLayer(const std::vector<Layer>& layers, Identity key) {
  const auto found = std::find_if(layers.begin(), layers.end(), [&](const Layer& layer) {
    return layer.kind() != Layer::Kind::content && layer.key == key;
  });
  return found == layers.end() ? nullptr : &*found;
}

}  // namespace

void PresentationStack::setAnimationClock(const AnimationClock* clock) {
  clock_ = clock;
  if (clock_ != nullptr) return;
  transitions_.clear();
  settling_.clear();
  std::erase_if(layers_, [](const Layer& layer) { return layer.leaving; });
  for (Layer& layer : layers_) {
    layer.presented = 1;
    layer.entering = false;
  }
}

void PresentationStack::carryMotion(std::vector<Layer>& layers, std::vector<View>& previousViews) {
  if (clock_ == nullptr) return;
  const AnimationClock::TimePoint now = clock_->now();

  // Layers presented now: those that were not shown start coming in, from wherever a leaving
  // one of the same presentation had got to.
  for (Layer& layer : layers) {
    if (layer.kind() == Layer::Kind::content) continue;
    const Layer* before = presentedLayer(layers_, layer.key);
    if (before == nullptr || before->leaving) {
      const double from = before ? before->presented : 0;
      transitions_.insert_or_assign(
          layer.key, Transition{from, 1, now, presentationCurve(layer.kind(), motion_)});
    }
    const auto transition = transitions_.find(layer.key);
    if (transition == transitions_.end()) continue;
    layer.presented = transition->second.at(now);
    layer.entering = transition->second.to > transition->second.from;
  }

  // Layers that went away stay where they were in the stack while they leave.
  for (size_t i = 0; i < layers_.size(); ++i) {
    Layer& old = layers_[i];
    if (old.kind() == Layer::Kind::content || presentedLayer(layers, old.key) != nullptr) continue;
    if (!old.leaving) {
      old.leaving = true;
      old.entering = false;
      transitions_.insert_or_assign(
          old.key, Transition{old.presented, 0, now, presentationCurve(old.kind(), motion_)});
      if (!retiring_) {
        retiring_ = std::make_shared<RetiredFrame>();
        retiring_->views = std::move(previousViews);
      }
      old.keptAlive = retiring_;
    }
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(std::min(i, layers.size())),
                  std::move(old));
  }
  // Forget motion of presentations that are neither shown nor leaving.
  std::erase_if(transitions_,
                [&](const auto& entry) { return presentedLayer(layers, entry.first) == nullptr; });
  std::erase_if(settling_,
                [&](const auto& entry) { return presentedLayer(layers, entry.first) == nullptr; });
}

double PresentationStack::settleOffset(const Layer& layer) const {
  const auto settle = settling_.find(layer.key);
  return settle == settling_.end() || clock_ == nullptr ? 0 : settle->second.at(clock_->now());
}

void PresentationStack::settleSheet(Identity key, double releasedTop) {
  if (clock_ == nullptr) return;
  Layer* layer = nullptr;
  for (Layer& candidate : layers_) {
    if (candidate.kind() == Layer::Kind::sheet && candidate.key == key) layer = &candidate;
  }
  if (layer == nullptr) return;
  settling_.erase(key);
  if (layer->leaving) {
    // Dismissed: slide out from where the finger let go rather than from the resting place.
    const auto transition = transitions_.find(key);
    const double height = layer->frame.height();
    if (transition == transitions_.end() || !(height > 0)) return;
    layer->presented = 1;
    place(*layer);
    if (motion_ == MotionPreference::reduced) {
      // Fade out where the finger let it go, not back at its resting place.
      settling_.insert_or_assign(
          key,
          Settle{.offset = releasedTop - layer->frame.y(), .start = clock_->now(), .held = true});
    } else {
      const double shown = std::clamp(1 - (releasedTop - layer->frame.y()) / height, 0.0, 1.0);
      transition->second.from = shown;
      layer->presented = shown;
    }
  } else {
    place(*layer);
    const double offset = releasedTop - layer->frame.y();
    if (offset == 0) return;
    settling_.insert_or_assign(key, Settle{offset, clock_->now()});
  }
  place(*layer);
}

bool PresentationStack::advance(AnimationClock::TimePoint now) {
  bool moved = false;
  for (Layer& layer : layers_) {
    if (layer.kind() == Layer::Kind::content) continue;
    const auto transition = transitions_.find(layer.key);
    if (transition == transitions_.end()) continue;
    const double presented = transition->second.at(now);
    if (presented != layer.presented) {
      layer.presented = presented;
      place(layer);
      moved = true;
    }
    if (transition->second.finished(now)) {
      transitions_.erase(transition);
      layer.entering = false;
      if (layer.leaving) moved = true;
    }
  }
  // A settle's offset is read as its sheet is placed; a finished one is dropped first, so the
  // sheet lands exactly where it rests.
  if (!settling_.empty()) {
    std::vector<Identity> moving;
    for (const auto& entry : settling_) moving.push_back(entry.first);
    std::erase_if(settling_, [&](const auto& entry) {
      return now - entry.second.start >= AnimationCurve::presentationSpring().duration();
    });
    for (Layer& layer : layers_) {
      if (std::find(moving.begin(), moving.end(), layer.key) == moving.end()) continue;
      place(layer);
      moved = true;
    }
  }
  // A layer that has left is gone: nothing of it is drawn or described any more.
  std::erase_if(layers_, [&](const Layer& layer) {
    return layer.leaving && !transitions_.contains(layer.key);
  });
  std::erase_if(settling_,
                [&](const auto& entry) { return presentedLayer(layers_, entry.first) == nullptr; });
  return moved;
}

double PresentationStack::hiddenShare(const Layer& layer) const {
  return motion_ == MotionPreference::reduced ? 0 : 1 - layer.presented;
}

double PresentationStack::opacity(const Layer& layer) const {
  if (layer.kind() == Layer::Kind::content) return 1;
  return layer.kind() == Layer::Kind::alert || motion_ == MotionPreference::reduced
             ? layer.presented
             : 1;
}

double PresentationStack::scale(const Layer& layer) const {
  // An alert grows in from a little larger than at rest; it fades out at its resting size.
  if (layer.kind() != Layer::Kind::alert || !layer.entering ||
      motion_ == MotionPreference::reduced) {
    return 1;
  }
  return 1 + (metrics::alertEntranceScale - 1) * (1 - layer.presented);
}

}  // namespace ui
