#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/view/binding.h"
#include "ui/view/view.h"

namespace ui {

// A tappable label. In the automatic style a label without its own colour takes the tint; in the
// plain style it keeps the inherited colour. Both dim the label while pressed; the action runs
// once, when a press is released inside.
View Button(View label, std::function<void()> action);
View Button(std::string title, std::function<void()> action);

// A single-line text input bound to `text`. `prompt` shows in the placeholder colour while the
// text is empty. The environment's keyboard type is passed to the host as a hint.
View TextField(std::string prompt, Binding<std::string> text);

// A segmented control choosing one of `segments` (titles); `selected` is the chosen index.
View SegmentedPicker(std::vector<std::string> segments, int selected,
                     std::function<void(int)> select);

// A segmented control bound to a value: each option is a title and the value it stands for.
template <class T>
View SegmentedPicker(Binding<T> selection, std::vector<std::pair<std::string, T>> options) {
  std::vector<std::string> titles;
  int selected = -1;
  const T current = selection.get();
  for (size_t i = 0; i < options.size(); ++i) {
    titles.push_back(options[i].first);
    if (options[i].second == current) selected = static_cast<int>(i);
  }
  return SegmentedPicker(std::move(titles), selected, [selection, options](int index) {
    selection.set(options[static_cast<size_t>(index)].second);
  });
}

// Opens `url` with the system's opener when tapped; the label is styled like a button's.
View Link(View label, std::string url);

// Opens the share panel for `url` when tapped; `onTap` runs alongside.
View ShareLink(std::string url, View label, std::function<void()> onTap = {});

}  // namespace ui
