#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "ui/text/text_layout.h"
#include "ui/text/text_layout_key.h"

namespace ui {

// Shaped layouts by request, least recently used evicted first once `capacity` is reached.
//
// A hit costs one hash of the text and one list splice: no allocation, no key copy. Stored keys
// view the text owned by the layout they map to, so each text is held once however many widths
// it is cached at.
class TextLayoutCache {
 public:
  explicit TextLayoutCache(size_t capacity);
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // The layout stored for `key`, now the most recently used; null when there is none.
  std::shared_ptr<const TextLayout> find(const TextLayoutKey& key);

  // Stores `layout` for `key`, replacing what was there. `layout->text()` must equal `key.text`.
  void insert(const TextLayoutKey& key, std::shared_ptr<const TextLayout> layout);

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Entry {
    TextLayoutKey key;  // its text views layout->text()
    std::shared_ptr<const TextLayout> layout;
  };
  using Entries = std::list<Entry>;  // most recently used first

  size_t capacity_;
  Entries entries_;
  std::unordered_map<TextLayoutKey, Entries::iterator, TextLayoutKeyHash> index_;
};

}  // namespace ui
