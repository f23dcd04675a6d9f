#pragma once

#include <cstddef>
#include <vector>

#include "ui/render/display_list.h"

namespace ui {

// For every push command, the index of the pop that closes it; other entries are unused. A pop
// closes the innermost open push of its own kind and with it every push opened inside that one; a
// pop with no open push of its kind is ignored; pushes still open at the end close at
// `commands.size()`. So a malformed list still draws, with every push and pop balanced.
std::vector<std::size_t> matchPushesToPops(const std::vector<DisplayCommand>& commands);

// The kind of nesting a push opens or a pop closes; none for a drawing command.
enum class NestingKind { none, clip, opacity, shadow, scale };
NestingKind pushedKind(const DisplayCommand& command);
NestingKind poppedKind(const DisplayCommand& command);

bool isPush(const DisplayCommand& command);
bool isPop(const DisplayCommand& command);

}  // namespace ui
