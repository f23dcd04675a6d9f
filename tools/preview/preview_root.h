#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ui/view/view.h"

// What the preview command hands the root view it shows.
struct PreviewOptions {
  // The preferences folder the root reads and writes instead of the user's own. Always set: a new
  // empty temporary folder when the command line named none.
  std::filesystem::path preferencesFolder;
  // The wallet to show as connected before the first frame; nothing shows the root as it starts.
  std::optional<std::string> wallet;
  // The appearance to start in (true: dark); nothing keeps the root's own default.
  std::optional<bool> dark;
};

// The root view orvix-preview runs. This is the only place that decides what it shows.
ui::View makePreviewRoot(const PreviewOptions& options);
