#include "ui/render/covered_areas.h"

#include <algorithm>
#include <optional>

#include "ui/render/command_bounds.h"
#include "ui/render/command_nesting.h"

namespace ui {

std::vector<Rect> opaquelyCoveredAreas(std::span<const DisplayCommand> commands,
                                       std::span<const std::size_t> closers, std::size_t begin,
                                       std::size_t end, std::span<const MovingLayer> skipped) {
  std::vector<Rect> covered;
  // The rectangular clips open around the command at hand: where each closes, and the area
  // left visible within all of them (nullopt: none of it).
  struct OpenClip {
    std::size_t close;
    std::optional<Rect> visible;
  };
  std::vector<OpenClip> open;
  end = std::min(end, commands.size());
  for (std::size_t i = begin; i < end; ++i) {
    while (!open.empty() && open.back().close <= i) open.pop_back();
    const auto skip = std::find_if(skipped.begin(), skipped.end(), [&](const MovingLayer& layer) {
      return layer.begin == i && layer.end > i;
    });
    if (skip != skipped.end()) {
      i = std::max(i, skip->end - 1);
      continue;
    }
    const DisplayCommand& command = commands[i];
    if (const auto* clip = std::get_if<PushClipCommand>(&command)) {
      const std::size_t close = std::min(closers[i], end);
      if (clip->shape.kind != ShapeOutline::Kind::rectangle) {
        i = close;
        continue;
      }
      const std::optional<Rect> outer =
          open.empty() ? std::optional<Rect>(clip->rect) : open.back().visible;
      open.push_back({close, outer ? intersection(*outer, clip->rect) : std::nullopt});
      continue;
    }
    // A shadow is painted beneath its content, which is painted as it would be without it.
    if (std::holds_alternative<PushShadowCommand>(command)) continue;
    if (isPush(command)) {
      i = std::min(closers[i], end);
      continue;
    }
    const auto* fill = std::get_if<FillCommand>(&command);
    if (!fill) continue;
    std::optional<Rect> interior = opaqueInterior(command);
    if (interior && !open.empty()) {
      interior = open.back().visible ? intersection(*interior, *open.back().visible) : std::nullopt;
    }
    if (interior) covered.push_back(*interior);
  }
  return covered;
}

}  // namespace ui
