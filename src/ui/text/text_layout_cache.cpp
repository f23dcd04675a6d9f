#include "ui/text/text_layout_cache.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace ui {

TextLayoutCache::TextLayoutCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {
  index_.reserve(capacity_ + 1);
}

std::shared_ptr<const TextLayout> TextLayoutCache::find(const TextLayoutKey& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->layout;
}

void TextLayoutCache::insert(const TextLayoutKey& key, std::shared_ptr<const TextLayout> layout) {
  assert(layout && layout->text() == key.text);
  if (const auto old = index_.find(key); old != index_.end()) {
    const Entries::iterator entry = old->second;
    index_.erase(old);
    entries_.erase(entry);
  }
  TextLayoutKey stored = key;
  stored.text = layout->text();
  entries_.push_front({stored, std::move(layout)});
  index_.emplace(stored, entries_.begin());
  while (entries_.size() > capacity_) {
    // The index key views the evicted layout's text, so it goes before the layout does.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
}

}  // namespace ui
