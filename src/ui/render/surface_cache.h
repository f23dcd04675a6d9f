#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ui/core/cairo_handles.h"

namespace ui {

// Rendered images kept across frames under a byte budget, least recently used dropped first.
// Lookups are linear: the caches hold tens of images, and a frame asks a handful of times.
// Safe to use from any thread, though the renderer uses it from one.
template <typename Key>
class SurfaceCache {
 public:
  SurfaceCache(std::size_t byteBudget, std::size_t entryLimit)
      : byteBudget_(byteBudget), entryLimit_(entryLimit) {}

  // A new reference to the image cached for `key`; nullptr on a miss.
  SurfaceHandle find(const Key& key) {
    const std::lock_guard lock(mutex_);
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.key == key; });
    if (entry == entries_.end()) return nullptr;
    entry->lastUse = ++clock_;
    return retained(entry->surface.get());
  }

  // Keeps a reference to the image `surface` under `key`. An image larger than half the budget
  // is not kept: it would push out everything else and be drawn again at the same cost anyway.
  void insert(const Key& key, cairo_surface_t* surface) {
    if (!surface) return;
    const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                              static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    if (bytes > byteBudget_ / 2) return;
    const std::lock_guard lock(mutex_);
    if (std::any_of(entries_.begin(), entries_.end(),
                    [&](const Entry& e) { return e.key == key; })) {
      return;
    }
    while (!entries_.empty() && (bytes_ + bytes > byteBudget_ || entries_.size() >= entryLimit_)) {
      const auto oldest =
          std::min_element(entries_.begin(), entries_.end(),
                           [](const Entry& l, const Entry& r) { return l.lastUse < r.lastUse; });
      bytes_ -= oldest->bytes;
      entries_.erase(oldest);
    }
    entries_.push_back({key, retained(surface), bytes, ++clock_});
    bytes_ += bytes;
  }

 private:
  struct Entry {
    Key key;
    SurfaceHandle surface;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };

  const std::size_t byteBudget_;
  const std::size_t entryLimit_;
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace ui
