#include "ui/host/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>

namespace ui {

namespace {

// The types plain text goes by, most specific first.
constexpr std::array<const char*, 3> textTypes{"text/plain;charset=utf-8", "text/plain",
                                               "UTF8_STRING"};
// How long reading another client's selection may hold up the window.
constexpr auto readLimit = std::chrono::milliseconds(500);

void writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the reader went away
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct WaylandClipboard::Listener {
  static WaylandClipboard& self(void* data) { return *static_cast<WaylandClipboard*>(data); }

  static void offerType(void* data, wl_data_offer* offer, const char* type) {
    WaylandClipboard& clipboard = self(data);
    if (offer == clipboard.describing_) clipboard.describingTypes_.emplace_back(type);
  }
  static void sourceActions(void*, wl_data_offer*, std::uint32_t) {}
  static void action(void*, wl_data_offer*, std::uint32_t) {}
  static constexpr wl_data_offer_listener offerListener{&offerType, &sourceActions, &action};

  static void dataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    WaylandClipboard& clipboard = self(data);
    if (clipboard.describing_ != nullptr && clipboard.describing_ != clipboard.selection_) {
      wl_data_offer_destroy(clipboard.describing_);
    }
    clipboard.describing_ = offer;
    clipboard.describingTypes_.clear();
    wl_data_offer_add_listener(offer, &offerListener, data);
  }
  static void enter(void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                    wl_data_offer* offer) {
    // Nothing is dropped on the window: decline whatever is dragged over it.
    if (offer != nullptr) wl_data_offer_accept(offer, 0, nullptr);
  }
  static void leave(void*, wl_data_device*) {}
  static void motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void drop(void*, wl_data_device*) {}
  static void selection(void* data, wl_data_device*, wl_data_offer* offer) {
    WaylandClipboard& clipboard = self(data);
    // While we hold the selection, the offer is ours; else another client (or nobody) holds it.
    if (clipboard.source_ == nullptr) clipboard.oursLatest_ = false;
    if (clipboard.selection_ != nullptr && clipboard.selection_ != offer) {
      wl_data_offer_destroy(clipboard.selection_);
    }
    clipboard.selection_ = offer;
    clipboard.selectionTypes_.clear();
    if (offer != nullptr && offer == clipboard.describing_) {
      clipboard.selectionTypes_ = std::move(clipboard.describingTypes_);
      clipboard.describing_ = nullptr;
    }
  }
  static constexpr wl_data_device_listener deviceListener{&dataOffer, &enter, &leave,
                                                          &motion,    &drop,  &selection};

  static void target(void*, wl_data_source*, const char*) {}
  static void send(void* data, wl_data_source*, const char*, std::int32_t fd) {
    // A reader that closes early must not end the process.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    writeAll(fd, self(data).ours_);
    std::signal(SIGPIPE, previous);
    close(fd);
  }
  static void cancelled(void* data, wl_data_source* source) {
    // Another client took the selection (its selection event follows) or the compositor refused
    // ours (nothing follows).
    WaylandClipboard& clipboard = self(data);
    if (source == clipboard.source_) clipboard.source_ = nullptr;
    wl_data_source_destroy(source);
  }
  static constexpr wl_data_source_listener sourceListener{&target, &send,   &cancelled,
                                                          nullptr, nullptr, nullptr};
};

WaylandClipboard::WaylandClipboard(wl_display* display, wl_data_device_manager* manager,
                                   wl_seat* seat)
    : display_(display), manager_(manager) {
  device_ = wl_data_device_manager_get_data_device(manager, seat);
  wl_data_device_add_listener(device_, &Listener::deviceListener, this);
}

WaylandClipboard::~WaylandClipboard() {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  if (describing_ != nullptr && describing_ != selection_) wl_data_offer_destroy(describing_);
  if (selection_ != nullptr) wl_data_offer_destroy(selection_);
  if (device_ != nullptr) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device_)) >=
        WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
      wl_data_device_release(device_);
    } else {
      wl_data_device_destroy(device_);
    }
  }
}

void WaylandClipboard::setText(const std::string& text, std::uint32_t serial) {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  ours_ = text;
  oursLatest_ = true;
  source_ = wl_data_device_manager_create_data_source(manager_);
  wl_data_source_add_listener(source_, &Listener::sourceListener, this);
  for (const char* type : textTypes) wl_data_source_offer(source_, type);
  wl_data_device_set_selection(device_, source_, serial);
  wl_display_flush(display_);
}

std::string WaylandClipboard::text() {
  // Our own selection is read here: asking the compositor would have it ask us back, while we
  // wait.
  if (source_ != nullptr || oursLatest_) return ours_;
  if (selection_ == nullptr) return {};
  const char* type = nullptr;
  for (const char* candidate : textTypes) {
    if (std::find(selectionTypes_.begin(), selectionTypes_.end(), candidate) !=
        selectionTypes_.end()) {
      type = candidate;
      break;
    }
  }
  if (type == nullptr) return {};
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  wl_data_offer_receive(selection_, type, pipeEnds[1]);
  close(pipeEnds[1]);
  wl_display_flush(display_);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + readLimit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  return text;
}

}  // namespace ui
