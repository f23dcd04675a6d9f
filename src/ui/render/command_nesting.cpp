#include "ui/render/command_nesting.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

struct PushedNesting {
  NestingKind operator()(const PushClipCommand&) const { return NestingKind::clip; }
  NestingKind operator()(const PushOpacityCommand&) const { return NestingKind::opacity; }
  NestingKind operator()(const PushShadowCommand&) const { return NestingKind::shadow; }
  NestingKind operator()(const PushScaleCommand&) const { return NestingKind::scale; }
  template <typename Other>
  NestingKind operator()(const Other&) const {
    return NestingKind::none;
  }
};

struct PoppedNesting {
  NestingKind operator()(const PopClipCommand&) const { return NestingKind::clip; }
  NestingKind operator()(const PopOpacityCommand&) const { return NestingKind::opacity; }
  NestingKind operator()(const PopShadowCommand&) const { return NestingKind::shadow; }
  NestingKind operator()(const PopScaleCommand&) const { return NestingKind::scale; }
  template <typename Other>
  NestingKind operator()(const Other&) const {
    return NestingKind::none;
  }
};

}  // namespace

NestingKind pushedKind(const DisplayCommand& command) {
  return std::visit(PushedNesting{}, command);
}
NestingKind poppedKind(const DisplayCommand& command) {
  return std::visit(PoppedNesting{}, command);
}

bool isPush(const DisplayCommand& command) {
  return pushedKind(command) != NestingKind::none;
}
bool isPop(const DisplayCommand& command) {
  return poppedKind(command) != NestingKind::none;
}

std::vector<std::size_t> matchPushesToPops(const std::vector<DisplayCommand>& commands) {
  std::vector<std::size_t> closers(commands.size(), commands.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (isPush(commands[i])) {
      open.push_back(i);
      continue;
    }
    const NestingKind kind = poppedKind(commands[i]);
    if (kind == NestingKind::none) continue;
    const auto opener = std::find_if(
        open.rbegin(), open.rend(), [&](std::size_t j) { return pushedKind(commands[j]) == kind; });
    if (opener == open.rend()) continue;
    const auto first = std::prev(opener.base());
    for (auto it = first; it != open.end(); ++it) closers[*it] = i;
    open.erase(first, open.end());
  }
  return closers;
}

}  // namespace ui
