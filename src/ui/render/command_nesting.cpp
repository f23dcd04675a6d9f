#include "ui/render/command_nesting.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

enum class Nesting { none, clip, opacity, shadow, scale };

struct PushedNesting {
  Nesting operator()(const PushClipCommand&) const { return Nesting::clip; }
  Nesting operator()(const PushOpacityCommand&) const { return Nesting::opacity; }
  Nesting operator()(const PushShadowCommand&) const { return Nesting::shadow; }
  Nesting operator()(const PushScaleCommand&) const { return Nesting::scale; }
  template <typename Other>
  Nesting operator()(const Other&) const {
    return Nesting::none;
  }
};

struct PoppedNesting {
  Nesting operator()(const PopClipCommand&) const { return Nesting::clip; }
  Nesting operator()(const PopOpacityCommand&) const { return Nesting::opacity; }
  Nesting operator()(const PopShadowCommand&) const { return Nesting::shadow; }
  Nesting operator()(const PopScaleCommand&) const { return Nesting::scale; }
  template <typename Other>
  Nesting operator()(const Other&) const {
    return Nesting::none;
  }
};

Nesting pushed(const DisplayCommand& command) {
  return std::visit(PushedNesting{}, command);
}
Nesting popped(const DisplayCommand& command) {
  return std::visit(PoppedNesting{}, command);
}

}  // namespace

bool isPush(const DisplayCommand& command) {
  return pushed(command) != Nesting::none;
}
bool isPop(const DisplayCommand& command) {
  return popped(command) != Nesting::none;
}

std::vector<std::size_t> matchPushesToPops(const std::vector<DisplayCommand>& commands) {
  std::vector<std::size_t> closers(commands.size(), commands.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (isPush(commands[i])) {
      open.push_back(i);
      continue;
    }
    const Nesting kind = popped(commands[i]);
    if (kind == Nesting::none) continue;
    const auto opener = std::find_if(open.rbegin(), open.rend(),
                                     [&](std::size_t j) { return pushed(commands[j]) == kind; });
    if (opener == open.rend()) continue;
    const auto first = std::prev(opener.base());
    for (auto it = first; it != open.end(); ++it) closers[*it] = i;
    open.erase(first, open.end());
  }
  return closers;
}

}  // namespace ui
