#include "ui/render/frame_damage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/render/command_bounds.h"
#include "ui/render/command_nesting.h"

namespace ui {
namespace {

// Past this many unequal commands on either side, the lists are not aligned pairwise (that costs
// the product of the two lengths): every one of them counts as changed. A change that large
// redraws most of the window anyway.
constexpr std::size_t pairwiseLimit = 128;

constexpr std::ptrdiff_t none = -1;

// Pass 1 of the comparison: how a list nests.
struct Nesting {
  std::vector<std::size_t> closers;    // per push, the pop that closes it
  std::vector<std::ptrdiff_t> parent;  // the innermost push a command lies in
  std::vector<std::ptrdiff_t> opener;  // per pop, the push it closes
};

Nesting nestingOf(const std::vector<DisplayCommand>& commands) {
  Nesting nesting{matchPushesToPops(commands), {}, {}};
  nesting.parent.assign(commands.size(), none);
  nesting.opener.assign(commands.size(), none);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // A pop may close several pushes at once; it belongs to the outermost of them.
    while (!open.empty() && nesting.closers[open.back()] <= i) {
      if (nesting.closers[open.back()] == i) {
        nesting.opener[i] = static_cast<std::ptrdiff_t>(open.back());
      }
      open.pop_back();
    }
    nesting.parent[i] = open.empty() ? none : static_cast<std::ptrdiff_t>(open.back());
    if (isPush(commands[i])) open.push_back(i);
  }
  return nesting;
}

// Gathers the damage of one list; `full` once the whole window must be drawn.
class DamageCollector {
 public:
  DamageCollector(const std::vector<DisplayCommand>& commands, const Nesting& nesting, double scale,
                  std::vector<Rect>& damage)
      : commands_(commands), nesting_(nesting), scale_(scale), damage_(damage) {}

  bool full() const { return full_; }

  void command(std::size_t i) {
    if (full_) return;
    const DisplayCommand& c = commands_[i];
    if (isPop(c)) {
      if (nesting_.opener[i] != none) range(static_cast<std::size_t>(nesting_.opener[i]));
    } else if (isPush(c)) {
      range(i);
    } else if (const std::optional<Rect> ink = inkBounds(c, scale_)) {
      damage_.push_back(*ink);
    }
    for (std::ptrdiff_t p = nesting_.parent[i]; p != none && !full_; p = nesting_.parent[p]) {
      const auto at = static_cast<std::size_t>(p);
      if (isScaled(commands_[at])) full_ = true;
      if (std::holds_alternative<PushShadowCommand>(commands_[at])) range(at);
    }
  }

 private:
  static bool isScaled(const DisplayCommand& c) {
    const auto* push = std::get_if<PushScaleCommand>(&c);
    return push != nullptr && push->scale != 1;
  }

  // A push with everything up to its pop.
  void range(std::size_t push) {
    const std::size_t end = std::min(nesting_.closers[push], commands_.size());
    const std::span<const DisplayCommand> inside(commands_.data() + push, end - push);
    if (std::any_of(inside.begin(), inside.end(), isScaled)) {
      full_ = true;
      return;
    }
    if (const std::optional<Rect> ink = inkBounds(inside, scale_)) damage_.push_back(*ink);
  }

  const std::vector<DisplayCommand>& commands_;
  const Nesting& nesting_;
  double scale_;
  std::vector<Rect>& damage_;
  bool full_ = false;
};

// Pass 2: pairs equal commands of the two lists in order. Equal runs at both ends pair first;
// between them, the longest common subsequence when it is small enough to afford.
void align(const std::vector<DisplayCommand>& before, const std::vector<DisplayCommand>& now,
           std::vector<std::ptrdiff_t>& partnerBefore, std::vector<std::ptrdiff_t>& partnerNow) {
  partnerBefore.assign(before.size(), none);
  partnerNow.assign(now.size(), none);
  const auto pair = [&](std::size_t b, std::size_t n) {
    partnerBefore[b] = static_cast<std::ptrdiff_t>(n);
    partnerNow[n] = static_cast<std::ptrdiff_t>(b);
  };
  std::size_t head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) {
    pair(head, head);
    ++head;
  }
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    pair(before.size() - 1 - tail, now.size() - 1 - tail);
    ++tail;
  }
  const std::size_t rows = before.size() - head - tail;
  const std::size_t columns = now.size() - head - tail;
  if (rows == 0 || columns == 0 || rows > pairwiseLimit || columns > pairwiseLimit) return;

  // lengths[r][c]: the longest common subsequence of the middles from row r and column c on.
  std::vector<std::uint16_t> lengths((rows + 1) * (columns + 1), 0);
  const auto at = [&](std::size_t r, std::size_t c) -> std::uint16_t& {
    return lengths[r * (columns + 1) + c];
  };
  for (std::size_t r = rows; r-- > 0;) {
    for (std::size_t c = columns; c-- > 0;) {
      at(r, c) = before[head + r] == now[head + c]
                     ? static_cast<std::uint16_t>(at(r + 1, c + 1) + 1)
                     : std::max(at(r + 1, c), at(r, c + 1));
    }
  }
  for (std::size_t r = 0, c = 0; r < rows && c < columns;) {
    if (before[head + r] == now[head + c]) {
      pair(head + r, head + c);
      ++r;
      ++c;
    } else if (at(r + 1, c) >= at(r, c + 1)) {
      ++r;
    } else {
      ++c;
    }
  }
}

}  // namespace

std::optional<std::vector<Rect>> frameDamage(const DisplayList& before, const DisplayList& now,
                                             double scale) {
  if (before.size != now.size || before.background != now.background) return std::nullopt;
  std::vector<std::ptrdiff_t> partnerBefore;
  std::vector<std::ptrdiff_t> partnerNow;
  align(before.commands, now.commands, partnerBefore, partnerNow);
  const Nesting nestingBefore = nestingOf(before.commands);
  const Nesting nestingNow = nestingOf(now.commands);

  std::vector<Rect> damage;
  DamageCollector damagedBefore(before.commands, nestingBefore, scale, damage);
  DamageCollector damagedNow(now.commands, nestingNow, scale, damage);
  for (std::size_t i = 0; i < before.commands.size(); ++i) {
    if (partnerBefore[i] == none) damagedBefore.command(i);
  }
  // Pass 3: a command paired with one that lies in another clip, group or shadow draws
  // differently though it is equal.
  for (std::size_t i = 0; i < now.commands.size(); ++i) {
    const std::ptrdiff_t partner = partnerNow[i];
    if (partner == none) {
      damagedNow.command(i);
      continue;
    }
    const std::ptrdiff_t parent = nestingNow.parent[i];
    const std::ptrdiff_t partnerParent = nestingBefore.parent[static_cast<std::size_t>(partner)];
    const bool sameParent = parent == none
                                ? partnerParent == none
                                : partnerNow[static_cast<std::size_t>(parent)] == partnerParent &&
                                      partnerParent != none;
    // A pop must close the partner of the push its partner closes.
    const std::ptrdiff_t opener = nestingNow.opener[i];
    const std::ptrdiff_t partnerOpener = nestingBefore.opener[static_cast<std::size_t>(partner)];
    const bool sameOpener = opener == none
                                ? partnerOpener == none
                                : partnerNow[static_cast<std::size_t>(opener)] == partnerOpener;
    if (!sameParent || !sameOpener) {
      damagedNow.command(i);
      damagedBefore.command(static_cast<std::size_t>(partner));
    }
  }
  if (damagedBefore.full() || damagedNow.full()) return std::nullopt;
  return damage;
}

}  // namespace ui
