// orvix-app-icon: draws the application icon (the brand mark, as the window shows it) into the
// files the desktop's icon theme takes: a scalable SVG and a square PNG. Run by the build.
//
//   orvix-app-icon --svg FILE --png FILE [--pixels N]

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "design/app_icon.h"
#include "ui/host/headless_host.h"
#include "ui/render/renderer.h"
#include "ui/render/svg_writer.h"

namespace {

constexpr std::string_view usage = "usage: orvix-app-icon --svg FILE --png FILE [--pixels N]\n";

std::optional<int> pixelsFrom(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 16 || value > 4096) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::string svg;
  std::string png;
  int pixels = 256;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    const std::string_view value = argv[++i];
    if (option == "--svg") {
      svg = value;
    } else if (option == "--png") {
      png = value;
    } else if (option == "--pixels" && pixelsFrom(value)) {
      pixels = *pixelsFrom(value);
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  if (svg.empty() && png.empty()) {
    std::cerr << usage;
    return 2;
  }

  ui::HeadlessHost host(orvix::AppIcon(), {orvix::AppIcon::side, orvix::AppIcon::side});
  ui::DisplayList list = host.displayList();
  list.background = ui::Color::clear();  // an icon sits on whatever the launcher shows
  if (!svg.empty() && !ui::writeSvg(list, svg)) {
    std::cerr << "orvix-app-icon: cannot write " << svg << "\n";
    return 1;
  }
  if (!png.empty() && !ui::writePng(list, pixels / orvix::AppIcon::side, png)) {
    std::cerr << "orvix-app-icon: cannot write " << png << "\n";
    return 1;
  }
  return 0;
}
