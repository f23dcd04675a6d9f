#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_data_source;
struct wl_display;
struct wl_seat;

namespace ui {

// The seat's clipboard (the selection) through the compositor's data device, as SDL offers it:
// plain UTF-8 text in and out. Main thread only.
class WaylandClipboard {
 public:
  WaylandClipboard(wl_display* display, wl_data_device_manager* manager, wl_seat* seat);
  ~WaylandClipboard();
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  // Offers `text` as the selection; `serial` is that of the input event that asked for it.
  void setText(const std::string& text, std::uint32_t serial);
  // The selection as text: ours while we hold it, else read from whoever offers it (waiting
  // briefly for them). Empty when there is none or it holds no text.
  std::string text();

 private:
  struct Listener;

  wl_display* display_;
  wl_data_device_manager* manager_;
  wl_data_device* device_ = nullptr;
  wl_data_source* source_ = nullptr;  // while we hold the selection
  std::string ours_;
  // Whether ours_ is still the latest text copied, after the compositor cancelled our offer
  // without another client taking the selection (it refuses offers not tied to an input event
  // it knows): a cut's text is then kept rather than lost.
  bool oursLatest_ = false;
  // The offer being described (its types), and the one that is the selection.
  wl_data_offer* describing_ = nullptr;
  std::vector<std::string> describingTypes_;
  wl_data_offer* selection_ = nullptr;
  std::vector<std::string> selectionTypes_;
};

}  // namespace ui
