#include "ui/layout/text_element.h"

#include <algorithm>
#include <cmath>

#include "ui/icon/system_icons.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {
namespace {

// How far short of a text's height an offer may fall and still count as that height. Lengths
// reach a text through sums and even shares (a stack splitting what is left three ways), so an
// offer meant to be exactly the text's height can miss it by a rounding error; a whole line is
// never closer than a few points. A 64th of a point is below a pixel at any scale.
constexpr double fitTolerance = 1.0 / 64;

}  // namespace

std::shared_ptr<const TextLayout> TextElement::layoutFor(std::optional<double> width,
                                                         int lineLimit) const {
  if (width && std::isinf(*width)) width.reset();
  const Environment& e = environment();
  const int limit = e.lineLimit > 0 && lineLimit > 0 ? std::min(e.lineLimit, lineLimit)
                                                     : std::max(e.lineLimit, lineLimit);
  return TextEngine::shared().layout(text_, e.font, width, limit, e.textAlignment);
}

std::shared_ptr<const TextLayout> TextElement::layoutWithin(std::optional<double> width,
                                                            std::optional<double> height) const {
  auto layout = layoutFor(width);
  // Offered less height than its lines need, text keeps the lines that fit (at least one) and
  // ends the last with "…". An offer within the tolerance of its height keeps every line.
  if (height && !std::isinf(*height) && layout->lineCount() > 1 &&
      layout->size().height > *height + fitTolerance) {
    const double lineHeight = layout->size().height / layout->lineCount();
    const int fitting =
        std::max(1, static_cast<int>(std::floor((*height + fitTolerance) / lineHeight)));
    if (fitting < layout->lineCount()) layout = layoutFor(width, fitting);
  }
  return layout;
}

Size TextElement::measure(Proposal proposal) {
  auto layout = layoutWithin(proposal.width, proposal.height);
  const Size size = layout->size();
  sized_.emplace_back(proposal, std::move(layout));
  return size;
}

void TextElement::placeChildren(const Rect&, Proposal proposal) {
  // Placing follows sizing with the same proposal, so its layout is always here.
  for (const auto& [offered, layout] : sized_) {
    if (offered == proposal) {
      placed_ = layout;
      return;
    }
  }
  placed_ = layoutWithin(proposal.width, proposal.height);
}

std::shared_ptr<const TextLayout> TextElement::placedLayout() const {
  // An element drawn without being placed gets a layout made for its empty frame.
  return placed_ ? placed_ : layoutWithin(frame().width(), frame().height());
}

std::string TextElement::debugName() const {
  // Names reach crash output; a private text (an account number, a form entry) keeps its words.
  if (environment().privacySensitive) return "Text(private)";
  return "Text(\"" + text_ + "\")";
}

void TextElement::paint(Painter& painter) const {
  if (text_.empty() || !painter.isVisible(frame())) return;
  painter.add(TextCommand{frame().origin, placedLayout(), environment().resolvedForeground()});
}

void TextElement::describe(TreeWriter& writer) const {
  const auto layout = placedLayout();
  TreeNode node;
  node.kind = "text";
  node.frame = frame();
  node.identity = id().value;
  node.text = text_;
  node.font = environment().font;
  node.color = environment().resolvedForeground();
  if (environment().lineLimit > 0) node.lineLimit = environment().lineLimit;
  node.truncated = layout->truncated();
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
}

Size IconElement::measure(Proposal) {
  return systemIconSize(environment().font);
}

void IconElement::paint(Painter& painter) const {
  if (!painter.isVisible(frame())) return;
  painter.add(IconCommand{frame(), name_, environment().resolvedForeground()});
}

void IconElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = "icon";
  node.frame = frame();
  node.identity = id().value;
  node.icon = name_;
  node.font = environment().font;
  node.color = environment().resolvedForeground();
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
}

}  // namespace ui
