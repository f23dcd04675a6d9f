#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/geometry.h"

// One --step of the preview command, run after the first frame.
struct PreviewStep {
  enum class Kind { tap, type, dismiss, settle, key, wait };
  Kind kind = Kind::settle;
  std::string target;    // tap: the text to find; type: the field's placeholder; key: its name
  int nth = 1;           // tap: which match, from 1, in reading order
  std::string text;      // type: what the field holds afterwards
  int milliseconds = 0;  // wait: how far the animation clock moves on
  // How the step reads in messages. A typed text is left out: it may be personal.
  std::string description;
};

// The preview command line, checked and ready to run.
struct PreviewCommand {
  bool help = false;
  ui::Size size{390, 844};
  double scale = 3;
  // The reader's text size (see ui::Runtime::setTextScale); nothing: ORVIX_TEXT_SCALE, else 1.
  // The desktop's setting is never read, so a preview draws the same on every machine.
  std::optional<double> textScale;
  // Animations run on a clock that only wait steps move; otherwise they complete at once.
  bool animate = false;
  std::optional<std::filesystem::path> preferencesFolder;
  std::optional<std::string> wallet;
  // The appearance the root starts in; nothing keeps the app's own default.
  std::optional<bool> dark;
  std::vector<PreviewStep> steps;
  std::optional<std::filesystem::path> png;
  std::optional<std::filesystem::path> tree;
  std::vector<std::string> appArguments;  // everything after "--"
};

struct PreviewCommandParse {
  std::optional<PreviewCommand> command;
  std::string error;  // why there is no command
};

// Reads the arguments that follow the program's name. Options take their value as the next
// argument or after "=" (--size=390x844).
PreviewCommandParse parsePreviewCommand(const std::vector<std::string>& arguments);

std::string previewUsage();
