#include "ui/controls/text_field_element.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/focus_ring.h"
#include "ui/controls/text_editing.h"
#include "ui/core/system_metrics.h"
#include "ui/layout/element.h"
#include "ui/layout/element_host.h"
#include "ui/layout/text_input_target.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"
#include "ui/text/valid_utf8.h"

namespace ui {
namespace {

const char* keyboardName(KeyboardType keyboard) {
  switch (keyboard) {
    case KeyboardType::defaultKeyboard:
      return "default";
    case KeyboardType::numberPad:
      return "numberPad";
    case KeyboardType::decimalPad:
      return "decimalPad";
    case KeyboardType::emailAddress:
      return "emailAddress";
    case KeyboardType::phonePad:
      return "phonePad";
  }
  return "default";
}

class TextFieldElement final : public Element, public TextInputTarget {
 public:
  // `state` outlives the element (it is kept under the field's identity); `host` gives focus,
  // the clipboard and redraws.
  TextFieldElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                   TextFieldState& state, std::string prompt, Binding<std::string> text)
      : Element(id, std::move(environment)),
        host_(host),
        prompt_(std::move(prompt)),
        binding_(std::move(text)),
        value_(binding_.get()),
        state_(state) {
    layOut();
    // The value may have changed from outside (a preset chip): keep the caret on a boundary.
    if (!state_.selectionInitialised) {
      state_.selection = {value_.size(), value_.size()};
      state_.selectionInitialised = true;
    }
    state_.selection.anchor = state_.line.caretStopAtOrBefore(state_.selection.anchor);
    state_.selection.caret = state_.line.caretStopAtOrBefore(state_.selection.caret);
  }

  bool interactive() const override { return true; }
  Element* hitTest(Point point) override { return frame().contains(point) ? this : nullptr; }

  void activate(Point point) override {
    host_.focus(id(), environment().keyboard);
    const size_t at = valueIndex(shownLine().caretStopAt(point.x - frame().x() + state_.scroll));
    state_.selection = {at, at};
    host_.invalidate();
  }

  void key(Key key, KeyModifiers modifiers) override {
    std::string text = value_;
    TextSelection& selection = state_.selection;
    switch (key) {
      case Key::left:
        moveLeft(state_.line, selection, modifiers.shift);
        break;
      case Key::right:
        moveRight(state_.line, selection, modifiers.shift);
        break;
      case Key::home:
        selection.caret = 0;
        if (!modifiers.shift) selection.anchor = 0;
        break;
      case Key::end:
        selection.caret = text.size();
        if (!modifiers.shift) selection.anchor = text.size();
        break;
      case Key::backspace:
        deleteBackward(text, selection, state_.line);
        break;
      case Key::deleteForward:
        deleteForward(text, selection, state_.line);
        break;
      case Key::selectAll:
        selection = {0, text.size()};
        break;
      case Key::copy:
      case Key::cut:
        if (!selection.empty()) {
          host_.setClipboardText(
              text.substr(selection.start(), selection.end() - selection.start()));
          if (key == Key::cut) replaceSelection(text, selection, {});
        }
        break;
      case Key::paste:
        // The clipboard holds whatever another program put there.
        replaceSelection(text, selection, validUtf8(host_.clipboardText()));
        break;
      case Key::enter:
      case Key::escape:
        host_.clearFocus();
        break;
      case Key::tab:
      case Key::space:
        break;
    }
    commit(std::move(text));
  }

  // Text enters the field as valid UTF-8, whatever the input method or the keyboard driver hands
  // over: the value is what the app sends and stores, and bytes that are not UTF-8 could not go
  // into a JSON event. Each such byte becomes U+FFFD, as the text engine already shows it.
  void insert(const std::string& insertion) override {
    std::string text = value_;
    state_.composition.clear();
    replaceSelection(text, state_.selection, validUtf8(insertion));
    commit(std::move(text));
  }

  void compose(const std::string& text, int) override {
    state_.composition = validUtf8(text);
    host_.invalidate();
  }

  void paint(Painter& painter) const override {
    if (!painter.isVisible(frame())) return;
    const Environment& e = environment();
    const bool focused = host_.isFocused(id());
    const TextLine& shown = shownLine();
    painter.pushClip(frame().insetBy(-1, 0));
    if (shown.text().empty()) {
      const auto layout =
          TextEngine::shared().layout(prompt_, e.font, std::nullopt, 1, TextAlignment::leading);
      painter.add(TextCommand{textOrigin(layout->size().height), layout,
                              metrics::placeholderText(e.colorScheme)});
    } else {
      const Point origin = textOrigin(shown.height());
      const TextSelection& selection = state_.selection;
      if (focused && !selection.empty()) {
        const double x0 = shown.caretX(shownIndex(selection.start()));
        const double x1 = shown.caretX(shownIndex(selection.end()));
        painter.add(FillCommand{
            {{origin.x + std::min(x0, x1), origin.y}, {std::abs(x1 - x0), shown.height()}},
            {},
            e.tint().opacity(0.25)});
      }
      // Only the part of a long line inside the field is drawn; a glyph may reach a little past
      // its advance, so pieces just outside count too.
      const double margin = e.font.size;
      for (const TextLine::Piece& piece :
           shown.pieces(state_.scroll - margin, state_.scroll + frame().width() + margin)) {
        painter.add(TextCommand{{origin.x + piece.origin.x, origin.y + piece.origin.y},
                                piece.layout,
                                e.resolvedForeground()});
      }
      if (!state_.composition.empty()) {
        const double x0 = shown.caretX(selection.start());
        const double x1 = shown.caretX(selection.start() + state_.composition.size());
        painter.add(FillCommand{
            {{origin.x + std::min(x0, x1), origin.y + shown.height() - 1}, {std::abs(x1 - x0), 1}},
            {},
            e.resolvedForeground()});
      }
    }
    if (focused && host_.showsCaret(id())) {
      const auto line =
          TextEngine::shared().layout("Ag", e.font, std::nullopt, 1, TextAlignment::leading);
      const Point origin = textOrigin(line->size().height);
      const double caretX = shown.caretX(shownIndex(state_.selection.caret));
      painter.add(
          FillCommand{{{origin.x + caretX - 1, origin.y}, {2, line->size().height}}, {}, e.tint()});
    }
    painter.popClip();
    if (host_.showsFocusRing(id())) paintFocusRing(painter, *this);
  }

  void describe(TreeWriter& writer) const override {
    TreeNode node;
    node.kind = "field";
    node.frame = frame();
    node.identity = id().value;
    node.text = value_;
    node.placeholder = prompt_;
    node.keyboard = keyboardName(environment().keyboard);
    node.font = environment().font;
    node.color = environment().resolvedForeground();
    node.focused = host_.isFocused(id());
    node.privacySensitive = environment().privacySensitive;
    writer.add(std::move(node));
  }

 protected:
  Size measure(Proposal proposal) override {
    // A field takes the width it is offered and the height of one line of its font.
    const auto line = TextEngine::shared().layout("Ag", environment().font, std::nullopt, 1,
                                                  TextAlignment::leading);
    const double ideal = std::max(state_.line.width(), promptWidth());
    double w = proposal.width.value_or(ideal);
    if (std::isinf(w)) w = ideal;
    return {w, line->size().height};
  }

  void placeChildren(const Rect& frame, Proposal) override {
    // Keep the caret inside the visible width by shifting long text left.
    const TextLine& shown = shownLine();
    const double caretX = shown.caretX(shownIndex(state_.selection.caret));
    // While composing, the composition (which ends at the caret) stays in view as well.
    const double leftmost = state_.composition.empty()
                                ? caretX
                                : std::min(caretX, shown.caretX(state_.selection.start()));
    double& scroll = state_.scroll;
    if (caretX - scroll > frame.width() - 2) scroll = caretX - frame.width() + 2;
    if (leftmost - scroll < 0) scroll = leftmost;
    scroll = std::max(0.0, std::min(scroll, std::max(0.0, shown.width() - frame.width() + 2)));
  }

 private:
  std::string displayed() const {
    if (state_.composition.empty()) return value_;
    std::string shown = value_;
    shown.insert(state_.selection.start(), state_.composition);
    return shown;
  }

  // Brings the lines up to date with the value and the composition: only what changed is
  // shaped again. A composition starts from the value's line, sharing its shaped segments.
  void layOut() {
    const Font font = environment().font;
    state_.line.update(value_, font);
    if (state_.composition.empty()) {
      if (state_.composedLine.laidOut()) state_.composedLine = TextLine();
      return;
    }
    if (!state_.composedLine.laidOut()) state_.composedLine = state_.line;
    state_.composedLine.update(displayed(), font);
  }

  const TextLine& shownLine() const {
    return state_.composition.empty() ? state_.line : state_.composedLine;
  }

  // Where an offset of the value lies in the shown line: the composition sits at the start of the
  // selection, and the caret and selection follow it.
  size_t shownIndex(size_t index) const {
    if (state_.composition.empty() || index < state_.selection.start()) return index;
    return index + state_.composition.size();
  }

  // The offset of the value at an offset of the shown line; inside the composition, its start.
  size_t valueIndex(size_t shown) const {
    const size_t start = state_.selection.start();
    const size_t length = state_.composition.size();
    if (length == 0 || shown <= start) return shown;
    return shown < start + length ? start : shown - length;
  }

  Point textOrigin(double height) const {
    return {frame().x() - state_.scroll, frame().y() + (frame().height() - height) / 2};
  }

  double promptWidth() const {
    if (prompt_.empty()) return 0;
    return TextEngine::shared()
        .layout(prompt_, environment().font, std::nullopt, 1, TextAlignment::leading)
        ->size()
        .width;
  }

  void commit(std::string text) {
    if (text != value_) {
      value_ = text;
      binding_.set(std::move(text));
      layOut();
    }
    host_.invalidate();
  }

  ElementHost& host_;
  std::string prompt_;
  Binding<std::string> binding_;
  std::string value_;
  TextFieldState& state_;
};

}  // namespace

ElementPtr makeTextFieldElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                                TextFieldState& state, std::string prompt,
                                Binding<std::string> text) {
  return std::make_unique<TextFieldElement>(id, std::move(environment), host, state,
                                            std::move(prompt), std::move(text));
}

}  // namespace ui
