/*
 * Connects the compositor's input method (text-input v3) to the SDL text events the host already
 * handles. The Listener stores each pre-edit and commit as it arrives and applies them together on
 * `done`, turning a commit into SDL_TEXTINPUT events and a pre-edit into SDL_TEXTEDITING_EXT
 * events. enable(), disable() and setCursorRectangle() record what the field wants. sendState()
 * sends the enable request, content type and cursor in one commit, and only while the surface has
 * text-input focus, so enabling before focus takes effect on the next `enter`.
 */
#include "ui/host/wayland_text_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "text-input-unstable-v3-client-protocol.h"
#include "ui/text/valid_utf8.h"

namespace ui {

// Cases that return nothing of their own fall through to the default: completion and spellcheck
// for ordinary text.
TextInputContent textInputContent(KeyboardType keyboard) {
  switch (keyboard) {
    case KeyboardType::numberPad:
      return {ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS};
    case KeyboardType::decimalPad:
      return {ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER};
    case KeyboardType::emailAddress:
      return {ZWP_TEXT_INPUT_V3_CONTENT_HINT_LATIN | ZWP_TEXT_INPUT_V3_CONTENT_HINT_LOWERCASE,
              ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL};
    case KeyboardType::phonePad:
      return {ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE};
    case KeyboardType::defaultKeyboard:
      break;
  }
  return {ZWP_TEXT_INPUT_V3_CONTENT_HINT_COMPLETION | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SPELLCHECK,
          ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL};
}

namespace {

bool continuesCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

std::vector<std::string> textInputPieces(std::string_view text, std::size_t maxBytes) {
  // At least 4, so any single UTF-8 character fits in a piece; with valid UTF-8 each piece is then
  // non-empty and the loop always advances.
  maxBytes = std::max<std::size_t>(maxBytes, 4);
  const std::string valid = validUtf8(text);
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < valid.size()) {
    std::size_t end = std::min(valid.size(), at + maxBytes);
    while (end < valid.size() && end > at && continuesCharacter(valid[end])) --end;
    pieces.push_back(valid.substr(at, end - at));
    at = end;
  }
  return pieces;
}

// Counts the bytes that start a character, so a byte offset becomes a character offset. `bytes` is
// clamped to the text's length.
int characterCount(std::string_view utf8, std::size_t bytes) {
  bytes = std::min(bytes, utf8.size());
  int count = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (!continuesCharacter(utf8[i])) ++count;
  }
  return count;
}

namespace {

void pushText(const std::string& text) {
  // One byte below SDL's buffer size, so the NUL copied after each piece still fits.
  for (const std::string& piece : textInputPieces(text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1)) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, piece.c_str(), piece.size() + 1);
    SDL_PushEvent(&event);
  }
}

void pushComposition(const std::string& text, int cursor) {
  SDL_Event event{};
  event.editExt.type = SDL_TEXTEDITING_EXT;
  // The host frees it, as it does SDL's own.
  event.editExt.text = SDL_strdup(validUtf8(text).c_str());
  event.editExt.start = cursor;
  event.editExt.length = 0;
  // SDL_PushEvent returns 1 only when it queued the event; otherwise nobody else will free the
  // copy.
  if (event.editExt.text == nullptr || SDL_PushEvent(&event) != 1) SDL_free(event.editExt.text);
}

}  // namespace

struct WaylandTextInput::Listener {
  static WaylandTextInput& self(void* data) { return *static_cast<WaylandTextInput*>(data); }
  static void enter(void* data, zwp_text_input_v3*, wl_surface* surface) {
    WaylandTextInput& input = self(data);
    // Events for other surfaces are ignored.
    if (surface != input.surface_) return;
    input.focused_ = true;
    // A fresh focus needs a fresh enable, so sendState() is allowed to send it.
    input.enabled_ = false;
    input.sendState();
  }
  static void leave(void* data, zwp_text_input_v3*, wl_surface* surface) {
    WaylandTextInput& input = self(data);
    if (surface != input.surface_) return;
    input.focused_ = false;
    input.enabled_ = false;  // the compositor disabled it
  }
  static void preeditString(void* data, zwp_text_input_v3*, const char* text,
                            std::int32_t cursorBegin, std::int32_t) {
    WaylandTextInput& input = self(data);
    input.pendingPreedit_ = text != nullptr ? text : "";
    // The protocol gives the cursor as a byte offset; SDL wants characters. For "héllo" at byte 3,
    // the count is 2. A negative offset puts the cursor after the whole text.
    input.pendingPreeditCursor_ =
        cursorBegin < 0
            ? characterCount(*input.pendingPreedit_, input.pendingPreedit_->size())
            : characterCount(*input.pendingPreedit_, static_cast<std::size_t>(cursorBegin));
  }
  static void commitString(void* data, zwp_text_input_v3*, const char* text) {
    self(data).pendingCommit_ = text != nullptr ? text : "";
  }
  static void deleteSurroundingText(void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {
    // The field announces no surrounding text, so an input method has none to delete.
  }
  static void done(void* data, zwp_text_input_v3*, std::uint32_t) {
    // Applied in the protocol's order: the old pre-edit goes, the commit lands, then the new
    // pre-edit shows.
    WaylandTextInput& input = self(data);
    const std::optional<std::string> preedit = std::exchange(input.pendingPreedit_, std::nullopt);
    const std::optional<std::string> commit = std::exchange(input.pendingCommit_, std::nullopt);
    // A shown pre-edit is cleared when this `done` brings no new pre-edit or brings a commit, so
    // the committed text never appears beside stale composition.
    if (input.preeditShown_ && (!preedit || commit)) {
      pushComposition("", 0);
      input.preeditShown_ = false;
    }
    if (commit && !commit->empty()) pushText(*commit);
    if (preedit && !preedit->empty()) {
      pushComposition(*preedit, input.pendingPreeditCursor_);
      input.preeditShown_ = true;
    } else if (preedit && input.preeditShown_) {
      pushComposition("", 0);
      input.preeditShown_ = false;
    }
  }
  static constexpr zwp_text_input_v3_listener listener{
      &enter, &leave, &preeditString, &commitString, &deleteSurroundingText, &done};
};

WaylandTextInput::WaylandTextInput(zwp_text_input_manager_v3* manager, wl_seat* seat,
                                   wl_surface* surface)
    : input_(zwp_text_input_manager_v3_get_text_input(manager, seat)), surface_(surface) {
  // The listener holds `this`; the destructor destroys `input_`, so no event reaches a destroyed
  // object.
  if (input_ != nullptr) zwp_text_input_v3_add_listener(input_, &Listener::listener, this);
}

WaylandTextInput::~WaylandTextInput() {
  if (input_ != nullptr) zwp_text_input_v3_destroy(input_);
}

void WaylandTextInput::enable(KeyboardType keyboard) {
  // A new keyboard type needs a fresh enable, since the content type is sent only with it.
  const bool changed = !wanted_ || keyboard != keyboard_;
  wanted_ = true;
  keyboard_ = keyboard;
  if (changed) enabled_ = false;  // enable again: it resets the input method's state
  sendState();
}

void WaylandTextInput::disable() {
  if (!wanted_) return;
  wanted_ = false;
  cursor_.reset();
  // Without focus the compositor has already disabled input on `leave`, so there is nothing to
  // send.
  if (input_ == nullptr || !focused_) return;
  zwp_text_input_v3_disable(input_);
  zwp_text_input_v3_commit(input_);
  enabled_ = false;
}

void WaylandTextInput::setCursorRectangle(Rect area) {
  cursor_ = area;
  // Until input is enabled, the rectangle is only kept for sendState() to send along with the
  // enable.
  if (enabled_ && input_ != nullptr) {
    zwp_text_input_v3_set_cursor_rectangle(input_, static_cast<std::int32_t>(area.x()),
                                           static_cast<std::int32_t>(area.y()),
                                           static_cast<std::int32_t>(std::ceil(area.width())),
                                           static_cast<std::int32_t>(std::ceil(area.height())));
    zwp_text_input_v3_commit(input_);
  }
}

void WaylandTextInput::sendState() {
  // Returning when already enabled keeps repeated enable() calls with the same keyboard from
  // resending the enable, which would reset the input method.
  if (input_ == nullptr || !focused_ || !wanted_ || enabled_) return;
  zwp_text_input_v3_enable(input_);
  const TextInputContent content = textInputContent(keyboard_);
  zwp_text_input_v3_set_content_type(input_, content.hint, content.purpose);
  if (cursor_) {
    zwp_text_input_v3_set_cursor_rectangle(input_, static_cast<std::int32_t>(cursor_->x()),
                                           static_cast<std::int32_t>(cursor_->y()),
                                           static_cast<std::int32_t>(std::ceil(cursor_->width())),
                                           static_cast<std::int32_t>(std::ceil(cursor_->height())));
  }
  zwp_text_input_v3_commit(input_);
  enabled_ = true;
}

}  // namespace ui
