// What an on-screen keyboard learns from a focused field and what it types into it, through the
// compositor: a test input method (the protocol phone keyboards speak, input-method v2) on a
// connection of its own reads the content purpose the window announces through text-input v3 and
// commits text, which must land in the field. Runs where the compositor offers an input method
// manager (phoc does; weston and X11 do not, and skip).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <wayland-client.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ui.h"
#include "window_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// input-method-unstable-v2 as compositors announce it, the parts a keyboard that types needs.
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr};
// The position of each entry is its request opcode, which wl_proxy_marshal_flags takes as an
// index: commit_string is 0, set_preedit_string 1 and commit 3, the values MethodRequest names. In
// the signatures, s is a string, i an int, u an unsigned int, n a new object and o an existing
// one.
const wl_message methodRequests[] = {{"commit_string", "s", noTypes},
                                     {"set_preedit_string", "sii", noTypes},
                                     {"delete_surrounding_text", "uu", noTypes},
                                     {"commit", "u", noTypes},
                                     {"get_input_popup_surface", "no", noTypes},
                                     {"grab_keyboard", "n", noTypes},
                                     {"destroy", "", noTypes}};
// libwayland calls the i-th function pointer of the listener for event opcode i, so this order
// must match the fields of Listener one for one.
const wl_message methodEvents[] = {{"activate", "", noTypes},
                                   {"deactivate", "", noTypes},
                                   {"surrounding_text", "suu", noTypes},
                                   {"text_change_cause", "u", noTypes},
                                   {"content_type", "uu", noTypes},
                                   {"done", "", noTypes},
                                   {"unavailable", "", noTypes}};
// Version 1, with seven requests and seven events, all as listed above.
const wl_interface methodInterface = {"zwp_input_method_v2", 1, 7, methodRequests, 7, methodEvents};
// The argument types of get_input_method's "on" signature, in order: the new input method object,
// then the seat it serves.
const wl_interface* getInputMethodTypes[] = {&wl_seat_interface, &methodInterface};
const wl_message managerRequests[] = {{"get_input_method", "on", getInputMethodTypes},
                                      {"destroy", "", noTypes}};
// The manager sends no events, so it has no event table and gets no listener.
const wl_interface managerInterface = {
    "zwp_input_method_manager_v2", 1, 2, managerRequests, 0, nullptr};
enum MethodRequest : std::uint32_t { commitString = 0, setPreedit = 1, commitRequest = 3 };
// text-input v3's content purposes, as the input method receives them.
constexpr std::uint32_t purposeNormal = 0;
constexpr std::uint32_t purposeDigits = 2;
constexpr std::uint32_t purposeNumber = 3;
constexpr std::uint32_t purposePhone = 4;
constexpr std::uint32_t purposeEmail = 6;

// A keyboard that types what it is told, on a connection of its own.
class TestInputMethod {
 public:
  // The first roundtrip delivers the registry's globals, so global() has bound a manager and a
  // seat before they are checked. If either is missing, method_ stays null and available() is
  // false. The second roundtrip lets the compositor answer the new input method, so an unavailable
  // event arrives before the test asks available().
  TestInputMethod() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) return;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    wl_display_roundtrip(display_);
    if (manager_ == nullptr || seat_ == nullptr) return;
    // This sends opcode 0, get_input_method, and returns the new proxy for methodInterface at
    // version 1. The trailing nullptr fills the new-object slot that the signature's n argument
    // expects.
    method_ = wl_proxy_marshal_flags(manager_, 0, &methodInterface, 1, 0, seat_, nullptr);
    // The cast is sound only because Listener's fields follow the order of methodEvents.
    wl_proxy_add_listener(
        method_, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&methodListener)), this);
    wl_display_roundtrip(display_);
  }
  // Each proxy is guarded because the constructor can stop early with later members still null.
  // The display is disconnected last, after every proxy made on it is freed.
  ~TestInputMethod() {
    if (method_ != nullptr) wl_proxy_destroy(method_);
    if (manager_ != nullptr) wl_proxy_destroy(manager_);
    if (seat_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(seat_));
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (display_ != nullptr) wl_display_disconnect(display_);
  }
  // The proxies carry this object's address as listener data, and the destructor frees them, so a
  // copy would free them a second time.
  TestInputMethod(const TestInputMethod&) = delete;
  TestInputMethod& operator=(const TestInputMethod&) = delete;

  // False when no connection was made, when the manager or seat was not offered, or once the
  // compositor sent unavailable.
  bool available() const { return method_ != nullptr && !unavailable_; }
  // Takes what the compositor sent since.
  void sync() { wl_display_roundtrip(display_); }
  // Both report only the state applied by the last done event, never a half-received update.
  bool active() const { return active_; }
  std::uint32_t purpose() const { return purpose_; }

  // commit_string only queues the text; the commit request applies it. Input-method v2 expects
  // commit's serial to be the number of done events received, which doneCount_ counts. The flush
  // sends both requests now without waiting for a reply.
  void commit(const std::string& text) {
    wl_proxy_marshal_flags(method_, commitString, nullptr, 1, 0, text.c_str());
    wl_proxy_marshal_flags(method_, commitRequest, nullptr, 1, 0, doneCount_);
    wl_display_flush(display_);
  }
  // The cursor's begin and end are both set to the end of the text, in bytes: for "pre" both are
  // 3.
  void preedit(const std::string& text) {
    const auto end = static_cast<std::int32_t>(text.size());
    wl_proxy_marshal_flags(method_, setPreedit, nullptr, 1, 0, text.c_str(), end, end);
    wl_proxy_marshal_flags(method_, commitRequest, nullptr, 1, 0, doneCount_);
    wl_display_flush(display_);
  }

 private:
  // Only the first manager and the first seat are bound, both at version 1; any later globals of
  // either kind are ignored by the null checks.
  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<TestInputMethod*>(data);
    const std::string_view kind = interface;
    if (kind == managerInterface.name && self->manager_ == nullptr) {
      self->manager_ =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    } else if (kind == wl_seat_interface.name && self->seat_ == nullptr) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
  }
  static void globalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener registryListener{&global, &globalRemove};

  static TestInputMethod& self(void* data) { return *static_cast<TestInputMethod*>(data); }
  // activate, deactivate and content_type write only the pending fields; done() copies them over
  // together, so that active() and purpose() never show an activation without its content type.
  static void activate(void* data, wl_proxy*) { self(data).pendingActive_ = true; }
  static void deactivate(void* data, wl_proxy*) { self(data).pendingActive_ = false; }
  static void surroundingText(void*, wl_proxy*, const char*, std::uint32_t, std::uint32_t) {}
  static void textChangeCause(void*, wl_proxy*, std::uint32_t) {}
  static void contentType(void* data, wl_proxy*, std::uint32_t, std::uint32_t purpose) {
    self(data).pendingPurpose_ = purpose;
  }
  // For example, activate, then content_type(0, 2), then done leaves active_ true, purpose_ 2 and
  // doneCount_ 1.
  static void done(void* data, wl_proxy*) {
    TestInputMethod& method = self(data);
    ++method.doneCount_;
    method.active_ = method.pendingActive_;
    method.purpose_ = method.pendingPurpose_;
  }
  static void unavailable(void* data, wl_proxy*) { self(data).unavailable_ = true; }
  // The event handlers in methodEvents' order, laid out as libwayland reads a listener.
  struct Listener {
    void (*activate)(void*, wl_proxy*);
    void (*deactivate)(void*, wl_proxy*);
    void (*surroundingText)(void*, wl_proxy*, const char*, std::uint32_t, std::uint32_t);
    void (*textChangeCause)(void*, wl_proxy*, std::uint32_t);
    void (*contentType)(void*, wl_proxy*, std::uint32_t, std::uint32_t);
    void (*done)(void*, wl_proxy*);
    void (*unavailable)(void*, wl_proxy*);
  };
  static constexpr Listener methodListener{&activate,        &deactivate,  &surroundingText,
                                           &textChangeCause, &contentType, &done,
                                           &unavailable};

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_proxy* manager_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_proxy* method_ = nullptr;
  // Set by the unavailable event and never cleared.
  bool unavailable_ = false;
  bool pendingActive_ = false;
  bool active_ = false;
  std::uint32_t pendingPurpose_ = purposeNormal;
  std::uint32_t purpose_ = purposeNormal;
  // The serial that commit() and preedit() send, as input-method v2 requires.
  std::uint32_t doneCount_ = 0;
};

// One field of each keyboard kind, each with its value shown beside it.
struct Form {
  State<std::string> name{""};
  State<std::string> amount{""};
  State<std::string> count{""};
  State<std::string> email{""};
  State<std::string> phone{""};
  View body() const {
    return VStack(HorizontalAlignment::leading, 8,
                  {TextField("Name", name.binding()), Text("Name=" + name.get()),
                   TextField("Amount", amount.binding()).keyboardType(KeyboardType::decimalPad),
                   Text("Amount=" + amount.get()),
                   TextField("Count", count.binding()).keyboardType(KeyboardType::numberPad),
                   Text("Count=" + count.get()),
                   TextField("Email", email.binding()).keyboardType(KeyboardType::emailAddress),
                   Text("Email=" + email.get()),
                   TextField("Phone", phone.binding()).keyboardType(KeyboardType::phonePad),
                   Text("Phone=" + phone.get()), Button("Done", [] {}), Spacer()})
        .padding(20);
  }
};

class WindowHostInputMethodTest : public testing::WindowFixture {};

// The keyboard connects to the compositor's own socket, so it means something only when the window
// itself is a native Wayland client.
TEST_F(WindowHostInputMethodTest, EachFieldKindReachesTheKeyboardAndCommittedTextLands) {
  if (!WindowHost::opensNativeWaylandWindows()) GTEST_SKIP() << "input methods here are Wayland's";
  TestInputMethod keyboard;
  if (!keyboard.available()) GTEST_SKIP() << "the compositor offers no input method manager";
  ASSERT_NO_FATAL_FAILURE(open(Form{}, "Input method"));
  // Each field's keyboard type must reach the keyboard as this purpose: decimalPad as number,
  // numberPad as digits, emailAddress as email and phonePad as phone. "Ada é" checks that text
  // beyond ASCII passes through commit_string intact.
  const struct {
    const char* field;
    std::uint32_t purpose;
    const char* typed;
  } cases[] = {
      {"Name", purposeNormal, "Ada é"},     {"Amount", purposeNumber, "12.5"},
      {"Count", purposeDigits, "42"},       {"Email", purposeEmail, "a@b.example"},
      {"Phone", purposePhone, "+15550100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Focusing the field enables text input for the window, and the compositor then activates the
    // input method and sends its content type followed by done.
    clickOn(c.field);
    // sync() runs inside the pump so that the keyboard takes the compositor's events while the
    // host keeps handling its own.
    ASSERT_TRUE(pumpUntil([&] {
      keyboard.sync();
      return keyboard.active() && keyboard.purpose() == c.purpose;
    })) << "active "
        << keyboard.active() << ", purpose " << keyboard.purpose();
    // While text is only pre-edited, the field's value stays empty, so its echo must still read,
    // for example, "Name=" with nothing after it.
    keyboard.preedit("pre");
    ASSERT_TRUE(pumpUntil([&] {
      keyboard.sync();
      return node(std::string(c.field) + "=").has_value();
    }));
    // The commit replaces the pre-edit, so the value becomes exactly the typed text, with no "pre"
    // left in the echo.
    keyboard.commit(c.typed);
    EXPECT_TRUE(pumpUntil([&] {
      keyboard.sync();
      return node(std::string(c.field) + "=" + c.typed).has_value();
    })) << "the committed text lands in the field, the pre-edit gone";
  }
  // The button takes focus from the last field, so no field asks for text input any more and the
  // compositor deactivates the keyboard.
  clickOn("Done");
  EXPECT_TRUE(pumpUntil([&] {
    keyboard.sync();
    return !keyboard.active();
  })) << "focus leaving every field turns the keyboard off";
}

}  // namespace
}  // namespace ui
