// orvix-contact-sheet: lays screenshots out in a grid, each under its caption, on one PNG. Used by
// scripts/screenshots for the picture at the top of the README.
//
//   orvix-contact-sheet --out FILE [--columns N] [--tile-width PIXELS] CAPTION=IMAGE.png...
//
// Each image is scaled (filtered, never stretched) to the tile width; rows are as tall as their
// tallest tile.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/cairo_handles.h"

namespace {

constexpr std::string_view usage =
    "usage: orvix-contact-sheet --out FILE [--columns N] [--tile-width PIXELS] "
    "CAPTION=IMAGE.png...\n";
constexpr double margin = 32;
constexpr double gap = 24;
constexpr double captionHeight = 36;

struct Tile {
  std::string caption;
  ui::SurfaceHandle image;
};

std::optional<int> wholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

void drawCaption(cairo_t* cr, const std::string& caption, double x, double y, double width) {
  struct LayoutRelease {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
  };
  const std::unique_ptr<PangoLayout, LayoutRelease> layout(pango_cairo_create_layout(cr));
  struct FontRelease {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
  };
  const std::unique_ptr<PangoFontDescription, FontRelease> font(
      pango_font_description_from_string("Inter Semi-Bold 20px"));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), caption.c_str(), -1);
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
  cairo_move_to(cr, x, y + 4);
  pango_cairo_show_layout(cr, layout.get());
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int columns = 9;
  int tileWidth = 390;
  std::vector<Tile> tiles;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool takesValue =
        argument == "--out" || argument == "--columns" || argument == "--tile-width";
    if (takesValue && i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    if (argument == "--out") {
      out = argv[++i];
    } else if (argument == "--columns") {
      const auto value = wholeNumber(argv[++i], 1, 64);
      if (!value) return std::cerr << usage, 2;
      columns = *value;
    } else if (argument == "--tile-width") {
      const auto value = wholeNumber(argv[++i], 16, 4096);
      if (!value) return std::cerr << usage, 2;
      tileWidth = *value;
    } else if (const auto equals = argument.find('='); equals != std::string_view::npos) {
      const std::string file(argument.substr(equals + 1));
      ui::SurfaceHandle image(cairo_image_surface_create_from_png(file.c_str()));
      if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "orvix-contact-sheet: cannot read " << file << "\n";
        return 1;
      }
      tiles.push_back({std::string(argument.substr(0, equals)), std::move(image)});
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  if (out.empty() || tiles.empty()) {
    std::cerr << usage;
    return 2;
  }

  const auto scaleOf = [&](const Tile& tile) {
    return tileWidth / static_cast<double>(cairo_image_surface_get_width(tile.image.get()));
  };
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  const int usedColumns = std::min<int>(columns, static_cast<int>(tiles.size()));
  std::vector<double> rowHeights(rows, 0);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const double height = cairo_image_surface_get_height(tiles[i].image.get()) * scaleOf(tiles[i]);
    rowHeights[i / columns] = std::max(rowHeights[i / columns], height);
  }
  double sheetHeight = 2 * margin - gap;
  for (const double height : rowHeights) sheetHeight += captionHeight + height + gap;
  const double sheetWidth = 2 * margin + usedColumns * tileWidth + (usedColumns - 1) * gap;

  const ui::SurfaceHandle sheet(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(sheetWidth), static_cast<int>(sheetHeight)));
  const ui::ContextHandle cr(cairo_create(sheet.get()));
  // A neutral ground between the two appearances, so neither the light nor the dark tiles melt
  // into it.
  cairo_set_source_rgb(cr.get(), 0.17, 0.18, 0.21);
  cairo_paint(cr.get());
  double y = margin;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * columns + column);
      if (index >= tiles.size()) break;
      const Tile& tile = tiles[index];
      const double x = margin + column * (tileWidth + gap);
      drawCaption(cr.get(), tile.caption, x, y, tileWidth);
      cairo_save(cr.get());
      cairo_translate(cr.get(), x, y + captionHeight);
      cairo_scale(cr.get(), scaleOf(tile), scaleOf(tile));
      cairo_set_source_surface(cr.get(), tile.image.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
    }
    y += captionHeight + rowHeights[row] + gap;
  }
  cairo_surface_flush(sheet.get());
  if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::cerr << "orvix-contact-sheet: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
