// How presentations move: each layer that comes or goes gets a transition on the runtime's one
// animation clock; a layer that went away keeps being drawn, taking no input, until it has left.
#include <algorithm>

#include "ui/core/system_metrics.h"
#include "ui/runtime/runtime.h"

namespace ui {
namespace {

AnimationCurve curveFor(Layer::Kind kind) {
  return kind == Layer::Kind::alert
             ? AnimationCurve::easeInOut(std::chrono::milliseconds(metrics::alertFadeMilliseconds))
             : AnimationCurve::presentationSpring();
}

const Layer* findLayer(const std::vector<Layer>& layers, Identity key) {
  const auto found = std::find_if(layers.begin(), layers.end(), [&](const Layer& layer) {
    return layer.kind != Layer::Kind::content && layer.key == key;
  });
  return found == layers.end() ? nullptr : &*found;
}

}  // namespace

void Runtime::setAnimationClock(const AnimationClock* clock) {
  clock_ = clock;
  if (clock_ != nullptr) return;
  transitions_.clear();
  std::erase_if(layers_, [](const Layer& layer) { return layer.leaving; });
  for (Layer& layer : layers_) {
    layer.presented = 1;
    layer.entering = false;
  }
  if (!layers_.empty()) layoutLayers();
  services_.requestFrame();
}

void Runtime::carryMotion(std::vector<Layer>& layers, std::vector<View>& previousViews) {
  if (clock_ == nullptr) return;
  const AnimationClock::TimePoint now = clock_->now();

  // Layers presented now: those that were not shown start coming in, from wherever a leaving
  // one of the same presentation had got to.
  for (Layer& layer : layers) {
    if (layer.kind == Layer::Kind::content) continue;
    const Layer* before = findLayer(layers_, layer.key);
    if (before == nullptr || before->leaving) {
      const double from = before ? before->presented : 0;
      transitions_.insert_or_assign(layer.key, Transition{from, 1, now, curveFor(layer.kind)});
    }
    const auto transition = transitions_.find(layer.key);
    if (transition == transitions_.end()) continue;
    layer.presented = transition->second.at(now);
    layer.entering = transition->second.to > transition->second.from;
  }

  // Layers that went away stay where they were in the stack while they leave.
  for (size_t i = 0; i < layers_.size(); ++i) {
    Layer& old = layers_[i];
    if (old.kind == Layer::Kind::content || findLayer(layers, old.key) != nullptr) continue;
    if (!old.leaving) {
      old.leaving = true;
      old.entering = false;
      transitions_.insert_or_assign(old.key, Transition{old.presented, 0, now, curveFor(old.kind)});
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
                [&](const auto& entry) { return findLayer(layers, entry.first) == nullptr; });
}

bool Runtime::advanceAnimations() {
  if (clock_ == nullptr || transitions_.empty()) return false;
  const AnimationClock::TimePoint now = clock_->now();
  bool moved = false;
  for (Layer& layer : layers_) {
    if (layer.kind == Layer::Kind::content) continue;
    const auto transition = transitions_.find(layer.key);
    if (transition == transitions_.end()) continue;
    const double presented = transition->second.at(now);
    if (presented != layer.presented) {
      layer.presented = presented;
      placeLayer(layer);
      moved = true;
    }
    if (transition->second.finished(now)) {
      transitions_.erase(transition);
      layer.entering = false;
      if (layer.leaving) moved = true;
    }
  }
  // A layer that has left is gone: nothing of it is drawn or described any more.
  std::erase_if(layers_, [&](const Layer& layer) {
    return layer.leaving && !transitions_.contains(layer.key);
  });
  return moved;
}

}  // namespace ui
