// The runtime's frame: rebuild when something changed, then start what appeared. State,
// presentation layers and input routing live in files of their own.
#include "ui/runtime/runtime.h"

#include "ui/runtime/build_checks.h"
#include "ui/runtime/pointer_session.h"

namespace ui {

Runtime::Runtime(View root, HostServices& services)
    : root_(std::move(root)),
      services_(services),
      invalidator_(std::make_shared<std::function<void()>>([this] { invalidate(); })) {}

Runtime::~Runtime() {
  for (auto& [id, task] : tasks_) task.token.cancel();
}

void Runtime::setWindowSize(Size size) {
  if (size == windowSize_) return;
  windowSize_ = size;
  invalidate();
}

void Runtime::invalidate() {
  if (dirty_) return;
  dirty_ = true;
  if (!building_) services_.requestFrame();
}

void Runtime::markNeedsPaint() {
  // A frame already owed or a rebuild already marked has asked the host for a frame.
  const bool asked = frameOwed_ || dirty_;
  frameOwed_ = true;
  if (!asked && !building_) services_.requestFrame();
}

void Runtime::markNeedsLayout() {
  if (dirty_ || layoutDirty_) return;
  layoutDirty_ = true;
  if (!building_ && !frameOwed_) services_.requestFrame();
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
    layoutLayers();
    building_ = false;
    if (!dirty_) return true;
  }
  layoutDirty_ = false;
  // Appear actions and task starts may change state; settle that before drawing, but never loop
  // forever on a view that changes state every time it appears.
  for (int pass = 0; pass < buildPassesPerUpdate && dirty_; ++pass) {
    dirty_ = false;
    building_ = true;
    std::vector<std::function<void()>> effects;
    {
      const ActiveBuildScope active(*this);
      buildLayers();
      finishVisits(effects);
      layoutLayers();
    }
    building_ = false;
    ++buildCount_;
    for (auto& effect : effects) effect();
  }
  if (dirty_ && checksBuilds) failUnsettledBuild();
  return true;
}

void Runtime::finishVisits(std::vector<std::function<void()>>& effects) {
  // Scopes no longer visited are dropped, unless layers retired by this build still draw with
  // them while they leave.
  for (auto it = scopes_.begin(); it != scopes_.end();) {
    if (it->second.visited) {
      ++it;
      continue;
    }
    if (retiring_) retiring_->scopes.push_back(std::move(it->second));
    it = scopes_.erase(it);
  }
  retiring_.reset();

  // Appear: identities seen now that were not seen last frame.
  std::unordered_set<Identity, IdentityHash> present;
  for (auto& [id, action] : appearing_) {
    present.insert(id);
    if (!appeared_.contains(id)) effects.push_back(std::move(action));
  }
  appeared_ = std::move(present);

  // Tasks: cancel those whose view left or whose id changed, then start the new ones.
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    const auto requested = requestedTasks_.find(it->first);
    if (requested == requestedTasks_.end() || requested->second.first != it->second.taskId) {
      it->second.token.cancel();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, request] : requestedTasks_) {
    if (tasks_.contains(id)) continue;
    TaskRecord record{request.first, platform::CancellationToken{}};
    tasks_.emplace(id, record);
    effects.push_back([work = std::move(request.second), token = record.token] {
      if (!token.isCancelled()) work(token);
    });
  }

  if (focused_ && !interactive_.contains(*focused_)) {
    focused_.reset();
    services_.stopTextInput();
  }
}

}  // namespace ui
