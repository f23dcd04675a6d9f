/*
 * Creates a libdecor context and frame for one surface and forwards libdecor's configure, close
 * and commit callbacks to the window's Events. All per-frame data lives in a heap State, whose
 * address libdecor receives as the frame's user data. libdecor's error callback names only the
 * context, so a process-wide list of live States is kept and each State on the failing context is
 * marked failed. resize does nothing until the first configure has been answered, and afterwards
 * only while the frame floats.
 */
#include "ui/host/wayland_decor_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/host/wayland_decor_library.h"
#include "ui/host/wayland_decor_plugins.h"

namespace ui {

// Kept behind a unique_ptr: its address goes to libdecor as user data and into the alive list, so
// it must stay put as long as either holds it.
struct WaylandDecorFrame::State {
  const DecorLibrary* decor = nullptr;
  libdecor* context = nullptr;
  libdecor_frame* frame = nullptr;
  Events events;
  // Set by the first configure; resize ignores sizes asked for before it.
  bool configured = false;
  // Set by error for every frame whose context reported one; read through failed().
  bool failed = false;

  ~State();

  // Rounds the content size to whole units with a floor of 1, so 0.4 by 300.6 commits as 1 by 301.
  // The configuration is libdecor's when answering a configure and null when the window resizes
  // itself.
  void commit(Size content, libdecor_configuration* configuration) {
    libdecor_state* state =
        decor->state_new(std::max(1, static_cast<int>(std::lround(content.width))),
                         std::max(1, static_cast<int>(std::lround(content.height))));
    decor->frame_commit(frame, state, configuration);
    // Each commit builds its own state and frees it once committed.
    decor->state_free(state);
  }

  // libdecor's error event names the context only: the frames alive, to find whose it is.
  static std::vector<State*>& alive() {
    // Entries are added in decorate and removed in ~State, so the list holds only States not yet
    // destroyed.
    static std::vector<State*> frames;
    return frames;
  }

  // Logs the message once, then marks every live State created on this context.
  static void error(libdecor* context, libdecor_error, const char* message) {
    std::fprintf(stderr, "orvix: the window's frame failed: %s\n",
                 message != nullptr ? message : "libdecor error");
    for (State* state : alive()) {
      if (state->context == context) state->failed = true;
    }
  }
  // Shared by every context; only the error slot is filled.
  static inline libdecor_interface contextInterface{.error = &error};

  // When libdecor gives no content size (a floating window), asked stays empty and
  // Events.configure picks the size. That answer is committed against this configuration, and only
  // then is configured set so later resize calls are allowed.
  static void configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    State& s = *static_cast<State*>(data);
    int width = 0;
    int height = 0;
    std::optional<Size> asked;
    if (s.decor->configuration_get_content_size(configuration, frame, &width, &height)) {
      asked = Size{static_cast<double>(width), static_cast<double>(height)};
    }
    // Events.configure must hold a callable: calling an empty std::function throws
    // std::bad_function_call.
    const Size content = s.events.configure(asked);
    s.commit(content, configuration);
    s.configured = true;
  }
  static void close(libdecor_frame*, void* data) { static_cast<State*>(data)->events.close(); }
  static void commitContent(libdecor_frame*, void* data) {
    static_cast<State*>(data)->events.commit();
  }
  static void dismissPopup(libdecor_frame*, const char*, void*) {}
  // One table for all frames; each frame's State arrives as the data argument.
  static inline libdecor_frame_interface frameInterface{.configure = &configure,
                                                        .close = &close,
                                                        .commit = &commitContent,
                                                        .dismiss_popup = &dismissPopup};
};

// The frame is released before the context it was made from; either may still be null when
// decorate stopped early.
WaylandDecorFrame::State::~State() {
  if (frame != nullptr) decor->frame_unref(frame);
  if (context != nullptr) decor->unref(context);
  // Once off the list, the error callback can no longer reach this State after it is freed.
  std::erase(alive(), this);
}

// Checks for a plugin before opening libdecor at all. Any later failure returns null, and dropping
// `made` runs ~State, which releases whatever was already created and leaves the alive list.
std::unique_ptr<WaylandDecorFrame> WaylandDecorFrame::decorate(wl_display* display,
                                                               wl_surface* surface,
                                                               const std::string& title,
                                                               const std::string& appId,
                                                               Size minimum, Events events) {
  // Without a plugin libdecor draws nothing, and says so in lines of its own: it is opened only
  // where it can decorate.
  if (!decorPluginInstalled()) {
    std::fprintf(stderr,
                 "orvix: the compositor draws no window frames and libdecor has no plugin to "
                 "draw them (install libdecor-0-plugin-1-cairo): the window has no title bar\n");
    return nullptr;
  }
  const DecorLibrary* decor = decorLibrary();
  if (decor == nullptr) return nullptr;
  std::unique_ptr<WaylandDecorFrame> made(new WaylandDecorFrame());
  made->state_ = std::make_unique<State>();
  State& s = *made->state_;
  s.decor = decor;
  s.events = std::move(events);
  // Registered before the context exists, so an error raised while creating the context or frame
  // already finds this State.
  State::alive().push_back(&s);
  s.context = decor->new_(display, &State::contextInterface);
  if (s.context == nullptr) return nullptr;
  s.frame = decor->decorate(s.context, surface, &State::frameInterface, &s);
  if (s.frame == nullptr) return nullptr;
  decor->frame_set_title(s.frame, title.c_str());
  if (!appId.empty()) decor->frame_set_app_id(s.frame, appId.c_str());
  // The minimum is rounded to the nearest whole units, as in commit but without the floor of 1.
  decor->frame_set_min_content_size(s.frame, static_cast<int>(std::lround(minimum.width)),
                                    static_cast<int>(std::lround(minimum.height)));
  // Mapped last, after title, app id and minimum size are set; the first configure arrives with
  // the display's next events.
  decor->frame_map(s.frame);
  return made;
}

WaylandDecorFrame::~WaylandDecorFrame() = default;

void WaylandDecorFrame::resize(Size content) {
  State& s = *state_;
  // Before the first configure, or while the compositor sizes the window (not floating), nothing
  // is committed.
  if (!s.configured || !s.decor->frame_is_floating(s.frame)) return;
  // A null configuration commits a size of the window's own choosing.
  s.commit(content, nullptr);
}

bool WaylandDecorFrame::failed() const {
  return state_->failed;
}

}  // namespace ui
