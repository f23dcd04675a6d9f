#include "ui/render/display_list_check.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

enum class Nesting { none, clip, opacity, scale, shadow };

struct NestingStep {
  Nesting kind = Nesting::none;
  bool opens = false;
};

// Drawing commands nest nothing; the push and pop commands open and close one kind each.
struct NestingOfCommand {
  NestingStep operator()(const PushClipCommand&) const { return {Nesting::clip, true}; }
  NestingStep operator()(const PopClipCommand&) const { return {Nesting::clip, false}; }
  NestingStep operator()(const PushOpacityCommand&) const { return {Nesting::opacity, true}; }
  NestingStep operator()(const PopOpacityCommand&) const { return {Nesting::opacity, false}; }
  NestingStep operator()(const PushScaleCommand&) const { return {Nesting::scale, true}; }
  NestingStep operator()(const PopScaleCommand&) const { return {Nesting::scale, false}; }
  NestingStep operator()(const PushShadowCommand&) const { return {Nesting::shadow, true}; }
  NestingStep operator()(const PopShadowCommand&) const { return {Nesting::shadow, false}; }
  NestingStep operator()(const auto&) const { return {}; }
};

NestingStep nestingOf(const DisplayCommand& command) {
  return std::visit(NestingOfCommand{}, command);
}

const char* pushName(Nesting kind) {
  switch (kind) {
    case Nesting::clip:
      return "PushClip";
    case Nesting::opacity:
      return "PushOpacity";
    case Nesting::scale:
      return "PushScale";
    case Nesting::shadow:
      return "PushShadow";
    case Nesting::none:
      break;
  }
  return "?";
}

const char* popName(Nesting kind) {
  switch (kind) {
    case Nesting::clip:
      return "PopClip";
    case Nesting::opacity:
      return "PopOpacity";
    case Nesting::scale:
      return "PopScale";
    case Nesting::shadow:
      return "PopShadow";
    case Nesting::none:
      break;
  }
  return "?";
}

// The fault of commands [begin, end) taken alone; `range` names them in the message.
std::optional<std::string> rangeFault(const DisplayList& list, std::size_t begin, std::size_t end,
                                      const std::string& range) {
  struct Open {
    Nesting kind;
    std::size_t at;
  };
  std::vector<Open> open;
  for (std::size_t i = begin; i < end; ++i) {
    const NestingStep step = nestingOf(list.commands[i]);
    if (step.kind == Nesting::none) continue;
    if (step.opens) {
      open.push_back({step.kind, i});
      continue;
    }
    if (open.empty()) {
      return std::string("display list broken at command ") + std::to_string(i) + " (" +
             popName(step.kind) + ") of " + range + ": it closes nothing; every pop closes the " +
             "push of its own kind opened last in the same range";
    }
    if (open.back().kind != step.kind) {
      return std::string("display list broken at command ") + std::to_string(i) + " (" +
             popName(step.kind) + ") of " + range + ": the innermost open push is the " +
             pushName(open.back().kind) + " of command " + std::to_string(open.back().at) +
             "; pops close pushes innermost first, each with its own kind (a paint() that pushes "
             "pops the same kind before it returns)";
    }
    open.pop_back();
  }
  if (!open.empty()) {
    return std::string("display list broken: the ") + pushName(open.back().kind) + " of command " +
           std::to_string(open.back().at) + " is never closed within " + range + "; add its " +
           popName(open.back().kind) + " where what it applies to ends";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> displayListFault(const DisplayList& list) {
  const std::size_t count = list.commands.size();
  if (auto fault = rangeFault(list, 0, count, "the whole list")) return fault;
  if (list.motionStart) {
    if (*list.motionStart > count) {
      return "display list broken: motionStart " + std::to_string(*list.motionStart) +
             " lies past its " + std::to_string(count) + " commands";
    }
    if (auto fault = rangeFault(list, 0, *list.motionStart, "what lies beneath the motion")) {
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
    if (auto fault = rangeFault(list, layer.begin, layer.end, name)) return fault;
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
