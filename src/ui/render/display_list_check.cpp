#include "ui/render/display_list_check.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/render/command_nesting.h"

namespace ui {
namespace {

const char* listPushName(NestingKind kind) {
  switch (kind) {
    case NestingKind::clip:
      return "PushClip";
    case NestingKind::opacity:
      return "PushOpacity";
    case NestingKind::scale:
      return "PushScale";
    case NestingKind::shadow:
      return "PushShadow";
    case NestingKind::none:
      break;
  }
  return "?";
}

const char* listPopName(NestingKind kind) {
  switch (kind) {
    case NestingKind::clip:
      return "PopClip";
    case NestingKind::opacity:
      return "PopOpacity";
    case NestingKind::scale:
      return "PopScale";
    case NestingKind::shadow:
      return "PopShadow";
    case NestingKind::none:
      break;
  }
  return "?";
}

// The fault of commands [begin, end) taken alone; `range` names them in the message.
std::optional<std::string> listRangeFault(const DisplayList& list, std::size_t begin,
                                          std::size_t end, const std::string& range) {
  struct Open {
    NestingKind kind;
    std::size_t at;
  };
  std::vector<Open> open;
  for (std::size_t i = begin; i < end; ++i) {
    const NestingKind pushed = pushedKind(list.commands[i]);
    if (pushed != NestingKind::none) {
      open.push_back({pushed, i});
      continue;
    }
    const NestingKind popped = poppedKind(list.commands[i]);
    if (popped == NestingKind::none) continue;
    if (open.empty()) {
      return std::string("display list broken at command ") + std::to_string(i) + " (" +
             listPopName(popped) + ") of " + range + ": it closes nothing; every pop closes the " +
             "push of its own kind opened last in the same range";
    }
    if (open.back().kind != popped) {
      return std::string("display list broken at command ") + std::to_string(i) + " (" +
             listPopName(popped) + ") of " + range + ": the innermost open push is the " +
             listPushName(open.back().kind) + " of command " + std::to_string(open.back().at) +
             "; pops close pushes innermost first, each with its own kind (a paint() that pushes "
             "pops the same kind before it returns)";
    }
    open.pop_back();
  }
  if (!open.empty()) {
    return std::string("display list broken: the ") + listPushName(open.back().kind) +
           " of command " + std::to_string(open.back().at) + " is never closed within " + range +
           "; add its " + listPopName(open.back().kind) + " where what it applies to ends";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> displayListFault(const DisplayList& list) {
  const std::size_t count = list.commands.size();
  if (auto fault = listRangeFault(list, 0, count, "the whole list")) return fault;
  if (list.motionStart) {
    if (*list.motionStart > count) {
      return "display list broken: motionStart " + std::to_string(*list.motionStart) +
             " lies past its " + std::to_string(count) + " commands";
    }
    if (auto fault = listRangeFault(list, 0, *list.motionStart, "what lies beneath the motion")) {
      return fault;
    }
  }
  for (std::size_t i = 0; i < list.movingLayers.size(); ++i) {
    const MovingLayer& layer = list.movingLayers[i];
    const std::string name = "moving layer " + std::to_string(i);
    if (layer.begin > layer.end || layer.end > count) {
      return "display list broken: " + name + " spans commands [" + std::to_string(layer.begin) +
             ", " + std::to_string(layer.end) + ") of " + std::to_string(count);
    }
    if (auto fault = listRangeFault(list, layer.begin, layer.end, name)) return fault;
  }
  return std::nullopt;
}

void verifyDisplayList(const DisplayList& list) {
  if constexpr (!checksDisplayLists) return;
  if (const auto fault = displayListFault(list)) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
}

}  // namespace ui
