#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/layout/environment.h"

struct wl_seat;
struct wl_surface;
struct zwp_text_input_manager_v3;
struct zwp_text_input_v3;

namespace ui {

// What a field tells an input method about the text it wants (text-input v3's content hint and
// purpose), from the field's keyboard kind: a number pad wants digits, a decimal pad a number,
// and e-mail and phone fields their own layouts.
struct TextInputContent {
  std::uint32_t hint = 0;
  std::uint32_t purpose = 0;
};
TextInputContent textInputContent(KeyboardType keyboard);

// `text` cut into pieces of at most `maxBytes` bytes (at least 4), each ending on a character's
// boundary, for SDL's fixed-size text events. Bytes that are no valid UTF-8 come out as U+FFFD, so
// nothing an input method sends can leave a field holding invalid text.
std::vector<std::string> textInputPieces(std::string_view text, std::size_t maxBytes);
// How many characters the first `bytes` bytes of `utf8` hold (a cursor position as SDL counts).
int characterCount(std::string_view utf8, std::size_t bytes);

// The window's text input through the compositor (text-input v3): input methods and on-screen
// keyboards learn what the focused field wants and where it is, and send back pre-edit and
// committed text, which arrive as SDL's text events like typed text. Main thread only.
class WaylandTextInput {
 public:
  WaylandTextInput(zwp_text_input_manager_v3* manager, wl_seat* seat, wl_surface* surface);
  ~WaylandTextInput();
  WaylandTextInput(const WaylandTextInput&) = delete;
  WaylandTextInput& operator=(const WaylandTextInput&) = delete;

  // A field took focus wanting `keyboard`, or focus left every field.
  void enable(KeyboardType keyboard);
  void disable();
  // Where the focused field is, in window points.
  void setCursorRectangle(Rect area);

 private:
  struct Listener;
  void sendState();

  zwp_text_input_v3* input_ = nullptr;
  wl_surface* surface_;
  bool focused_ = false;  // the compositor sent our surface's enter
  bool wanted_ = false;   // a field has focus
  bool enabled_ = false;  // enable was sent since the last enter
  KeyboardType keyboard_ = KeyboardType::defaultKeyboard;
  std::optional<Rect> cursor_;
  // What the input method sent since its last `done`.
  std::optional<std::string> pendingPreedit_;
  int pendingPreeditCursor_ = 0;
  std::optional<std::string> pendingCommit_;
  bool preeditShown_ = false;
};

}  // namespace ui
