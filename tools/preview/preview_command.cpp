#include "preview_command.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "ui/host/key_mapping.h"

namespace {

// cairo refuses image sides longer than this.
constexpr double maxImageSide = 32767;

// Each value is bounded on its own, not only through the image it makes: a window of 1e308 points
// drawn at 1e-308 pixels a point makes a small image of a layout that no number can hold. A side
// is at least 100 points (no phone window is smaller, and the app's layout is not made for less)
// and at most as long as the longest image side; a point is from a tenth of a pixel to ten.
constexpr double minSide = 100;
constexpr double maxSide = maxImageSide;
constexpr double minScale = 0.1;
constexpr double maxScale = 10;

std::optional<double> numberWithin(std::string_view text, double least, double most) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(value >= least && value <= most)) return std::nullopt;  // NaN fails too
  return value;
}

std::optional<ui::Size> parseSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = numberWithin(text.substr(0, x), minSide, maxSide);
  const auto height = numberWithin(text.substr(x + 1), minSide, maxSide);
  if (!width || !height) return std::nullopt;
  return ui::Size{*width, *height};
}

// "TEXT#N" is the N-th match of TEXT when N is all digits; anything else is the text itself. A
// text that itself ends in "#digits" is written with an explicit "#1".
std::optional<PreviewStep> parseTap(std::string_view written, std::string& error) {
  PreviewStep step{.kind = PreviewStep::Kind::tap, .target = std::string(written)};
  const size_t hash = written.rfind('#');
  if (hash != std::string_view::npos && hash + 1 < written.size()) {
    const std::string_view digits = written.substr(hash + 1);
    int nth = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
    if (failure == std::errc() && end == digits.data() + digits.size()) {
      if (nth < 1) {
        error = "a tap's #N counts from 1";
        return std::nullopt;
      }
      step.target = std::string(written.substr(0, hash));
      step.nth = nth;
    }
  }
  if (step.target.empty()) {
    error = "a tap needs the text of what to tap";
    return std::nullopt;
  }
  step.description = "tap:" + std::string(written);
  return step;
}

// A wait of more than a minute is surely a mistake: every animation has ended long before.
constexpr int maxWaitMilliseconds = 60000;

std::optional<PreviewStep> parseWait(std::string_view written, std::string& error) {
  int milliseconds = -1;
  const auto [end, failure] =
      std::from_chars(written.data(), written.data() + written.size(), milliseconds);
  if (failure != std::errc() || end != written.data() + written.size() || written.empty() ||
      milliseconds < 0 || milliseconds > maxWaitMilliseconds) {
    error = "a wait step reads wait:MS, whole milliseconds from 0 to 60000";
    return std::nullopt;
  }
  return PreviewStep{.kind = PreviewStep::Kind::wait,
                     .milliseconds = milliseconds,
                     .description = "wait:" + std::string(written)};
}

std::optional<PreviewStep> parseStep(std::string_view written, std::string& error) {
  if (written == "dismiss")
    return PreviewStep{.kind = PreviewStep::Kind::dismiss, .description = "dismiss"};
  if (written == "settle")
    return PreviewStep{.kind = PreviewStep::Kind::settle, .description = "settle"};
  if (written.starts_with("tap:")) return parseTap(written.substr(4), error);
  if (written.starts_with("key:")) {
    const std::string name(written.substr(4));
    if (!ui::keyPressNamed(name)) {
      error = "unknown key \"" + name + "\" (try Tab, Shift+Tab, Return, Space or Escape)";
      return std::nullopt;
    }
    return PreviewStep{
        .kind = PreviewStep::Kind::key, .target = name, .description = "key:" + name};
  }
  if (written.starts_with("wait:")) return parseWait(written.substr(5), error);
  if (written.starts_with("type:")) {
    const std::string_view rest = written.substr(5);
    const size_t equals = rest.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      error = "a type step reads type:PLACEHOLDER=TEXT";
      return std::nullopt;
    }
    const std::string placeholder(rest.substr(0, equals));
    return PreviewStep{.kind = PreviewStep::Kind::type,
                       .target = placeholder,
                       .text = std::string(rest.substr(equals + 1)),
                       .description = "type:" + placeholder + "=…"};
  }
  error = "unknown step \"" + std::string(written) + "\"";
  return std::nullopt;
}

}  // namespace

PreviewCommandParse parsePreviewCommand(const std::vector<std::string>& arguments) {
  PreviewCommand command;
  const auto fail = [](std::string error) {
    return PreviewCommandParse{std::nullopt, std::move(error)};
  };

  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      command.appArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  arguments.end());
      break;
    }
    if (argument == "--help" || argument == "-h") {
      command.help = true;
      continue;
    }
    if (!argument.starts_with("--")) return fail("unexpected argument \"" + argument + "\"");

    std::string name = argument;
    std::optional<std::string> value;
    if (const size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const auto takeValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };

    if (name == "--animate") {
      if (value) return fail("--animate takes no value");
      command.animate = true;
    } else if (name == "--size") {
      const auto text = takeValue();
      const auto size = text ? parseSize(*text) : std::nullopt;
      if (!size) return fail("--size takes WxH in points, each from 100 to 32767, e.g. 390x844");
      command.size = *size;
    } else if (name == "--scale") {
      const auto text = takeValue();
      const auto scale = text ? numberWithin(*text, minScale, maxScale) : std::nullopt;
      if (!scale) return fail("--scale takes pixels per point, from 0.1 to 10");
      command.scale = *scale;
    } else if (name == "--text-scale") {
      const auto text = takeValue();
      const auto factor = text ? numberWithin(*text, 0.5, 3) : std::nullopt;
      if (!factor) return fail("--text-scale takes a factor of the text sizes, from 0.5 to 3");
      command.textScale = *factor;
    } else if (name == "--prefs") {
      const auto folder = takeValue();
      if (!folder || folder->empty()) return fail("--prefs takes a folder");
      std::error_code error;
      if (std::filesystem::exists(*folder, error) &&
          !std::filesystem::is_directory(*folder, error)) {
        return fail("--prefs names a file, not a folder");
      }
      command.preferencesFolder = *folder;
    } else if (name == "--wallet") {
      const auto wallet = takeValue();
      if (!wallet || wallet->empty()) return fail("--wallet takes an address");
      command.wallet = *wallet;
    } else if (name == "--appearance") {
      const auto appearance = takeValue();
      if (!appearance || (*appearance != "light" && *appearance != "dark")) {
        return fail("--appearance takes light or dark");
      }
      command.dark = *appearance == "dark";
    } else if (name == "--step") {
      const auto written = takeValue();
      if (!written) return fail("--step takes a step");
      std::string error;
      auto step = parseStep(*written, error);
      if (!step) return fail(error);
      command.steps.push_back(std::move(*step));
    } else if (name == "--png" || name == "--tree") {
      const auto file = takeValue();
      if (!file || file->empty()) return fail(name + " takes a file");
      (name == "--png" ? command.png : command.tree) = *file;
    } else {
      return fail("unknown option \"" + name + "\"");
    }
  }

  if (std::ceil(command.size.width * command.scale) > maxImageSide ||
      std::ceil(command.size.height * command.scale) > maxImageSide) {
    return fail("--size times --scale exceeds 32767 pixels on a side");
  }
  return PreviewCommandParse{std::move(command), {}};
}

std::string previewUsage() {
  return R"(usage: orvix-preview [options] [-- app launch arguments]

Runs the app's root view without a window, optionally acts on it, and writes what it shows.

  --size WxH      window size in points, each side from 100 to 32767 (default 390x844)
  --scale S       pixels per point for --png, from 0.1 to 10 (default 3); the frame may be
                  at most 32767 pixels on a side
  --text-scale F  the reader's text size as a factor of the text styles' sizes, from 0.5 to
                  3 (default: ORVIX_TEXT_SCALE, else 1); fixed sizes stay as they are
  --prefs DIR     preferences folder (default: a new empty temporary folder)
  --wallet ADDR   set the root's connected wallet before the first frame
  --appearance A  start in the light or dark appearance (default: the app's, dark)
  --step STEP     repeatable, run in order after the first frame:
                    tap:TEXT      tap the first element of the topmost layer whose visible
                                  text, accessibility label or system icon name is TEXT
                                  (scrolled into view first); TEXT#N taps the N-th
                    type:PLACEHOLDER=TEXT
                                  replace the contents of the field with that placeholder
                    key:NAME      press a key on the topmost layer, named as SDL names it:
                                  Tab, Shift+Tab, Return, Space, Escape
                    dismiss       the top alert's button, else swipe the top sheet away
                    settle        wait until background work and tasks are done (at most 10 s)
                    wait:MS       move the animation clock on by MS milliseconds (see --animate)
  --animate       run animations on a clock that only wait steps move, so a frame in the
                  middle of one can be written; without it every animation completes at once
  --png FILE      write the final frame
  --tree FILE     write the final laid-out tree as JSON (the control with keyboard focus
                  has "focused": true)
  --help          show this text

ORVIX_REDUCE_MOTION=1 in the environment cross-fades presentations instead of sliding them, as
the app does.

Exit status: 0 success, 2 bad options, 1 a failed step (named on stderr). --png and --tree are
written after a failed step too, showing where it stopped.
)";
}
