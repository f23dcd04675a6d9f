#include "ui/text/text_shaper.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

#include "ui/text/character_binding.h"
#include "ui/text/font_configuration.h"
#include "ui/text/shaping_runs.h"
#include "ui/text/valid_utf8.h"

namespace ui {
namespace {

constexpr const char* systemFamily = "Inter";
constexpr std::string_view ellipsis = "\u2026";

// Widths within a thousandth of a unit above a unit boundary count as that boundary, so a width
// that went through a little floating-point arithmetic still fits the text it was measured from.
int pangoUnits(double points) {
  return static_cast<int>(std::floor(points * PANGO_SCALE + 0.001));
}
double points(int units) {
  return static_cast<double>(units) / PANGO_SCALE;
}

PangoWeight pangoWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium:
      return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold:
      return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold:
      return PANGO_WEIGHT_BOLD;
    case FontWeight::heavy:
      return PANGO_WEIGHT_ULTRABOLD;
    case FontWeight::black:
      return PANGO_WEIGHT_HEAVY;
  }
  // Pango weights are the same CSS numbers, so any other value maps straight across.
  return static_cast<PangoWeight>(std::clamp(static_cast<int>(weight), 100, 1000));
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::leading:
      return PANGO_ALIGN_LEFT;
    case TextAlignment::center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::trailing:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

FontDescriptionPtr systemFont(double size, FontWeight weight) {
  FontDescriptionPtr description{pango_font_description_new()};
  pango_font_description_set_family_static(description.get(), systemFamily);
  pango_font_description_set_weight(description.get(), pangoWeight(weight));
  pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
  return description;
}

std::string loadedFamily(PangoContext* context) {
  const FontDescriptionPtr wanted = systemFont(17, FontWeight::regular);
  const GObjectPtr<PangoFont> font{pango_context_load_font(context, wanted.get())};
  if (!font) return {};
  const FontDescriptionPtr loaded{pango_font_describe(font.get())};
  const char* family = pango_font_description_get_family(loaded.get());
  return family ? family : "";
}

// Text handed to pango must be valid UTF-8: bytes that are not become U+FFFD, and `replaced`
// records where they were so caret offsets can be mapped back.
std::string_view validText(std::string_view text, std::string& storage,
                           std::vector<size_t>& replaced) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  storage = validUtf8(text, &replaced);
  return storage;
}

bool onlyWhitespace(std::string_view text) {
  for (const char* c = text.data(); c < text.data() + text.size(); c = g_utf8_next_char(c)) {
    if (!g_unichar_isspace(g_utf8_get_char(c))) return false;
  }
  return true;
}

// A text with a line limit shows at most that many lines, and a line of a phone's width holds a
// few hundred bytes of even the most tangled text, so a limited layout shapes no more than this
// many bytes per line allowed: a text of megabytes costs no more than one of a few kilobytes.
constexpr size_t bytesPerLimitedLine = 4096;

// Where to end the part of `text` (valid UTF-8) shaped for a limited layout: a character boundary
// at or before `budget`, moved back to one between two characters that stand alone where one is
// near (so no grapheme is split), else at the character boundary.
size_t limitedTextEnd(std::string_view text, size_t budget) {
  const char* const begin = text.data();
  const char* end = g_utf8_find_prev_char(begin, begin + budget + 1);
  if (!end) return 0;
  for (const char* at = end; at > begin && end - at < 256;) {
    const char* const before = g_utf8_find_prev_char(begin, at);
    if (!bindsToNeighbours(g_utf8_get_char(at), true) &&
        !bindsToNeighbours(g_utf8_get_char(before), false)) {
      return static_cast<size_t>(at - begin);
    }
    at = before;
  }
  return static_cast<size_t>(end - begin);
}

size_t lineEnd(PangoLayoutLine* line) {
  return static_cast<size_t>(line->start_index) + static_cast<size_t>(line->length);
}

// Stacks the blocks top to bottom, all measured from the left edge of the widest line, and
// reports the logical size of the whole.
std::shared_ptr<const PangoTextLayout> assemble(const TextLayoutKey& key,
                                                std::vector<GObjectPtr<PangoLayout>> layouts,
                                                bool truncated,
                                                std::vector<size_t> replacedBytes = {}) {
  std::vector<PangoRectangle> extents(layouts.size());
  int left = INT_MAX;
  int right = INT_MIN;
  for (size_t i = 0; i < layouts.size(); ++i) {
    pango_layout_get_extents(layouts[i].get(), nullptr, &extents[i]);
    left = std::min(left, extents[i].x);
    right = std::max(right, extents[i].x + extents[i].width);
  }
  PangoTextLayout::Metrics metrics;
  metrics.truncated = truncated;
  std::vector<TextBlock> blocks;
  int top = 0;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const Point offset{points(-left), points(top - extents[i].y)};
    if (i == 0) {
      metrics.firstBaseline = points(pango_layout_get_baseline(layouts[i].get())) + offset.y;
    }
    metrics.lineCount += pango_layout_get_line_count(layouts[i].get());
    top += extents[i].height;
    blocks.push_back({std::move(layouts[i]), offset});
  }
  if (!blocks.empty()) metrics.size = {points(right - left), points(top)};
  return std::make_shared<const PangoTextLayout>(
      std::string(key.text), key.font(), std::move(blocks), metrics, std::move(replacedBytes));
}

// A font map of the toolkit's own fonts (see font_configuration.h); the system's when those are
// not installed.
PangoFontMap* newFontMap() {
  PangoFontMap* map = pango_cairo_font_map_new();
  if (FcConfig* config = toolkitFontConfiguration();
      config != nullptr && PANGO_IS_FC_FONT_MAP(map)) {
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  }
  return map;
}

}  // namespace

TextShaper::TextShaper()
    : fontMap_(newFontMap()),
      context_(pango_font_map_create_context(fontMap_.get())),
      attributes_(pango_attr_list_new()) {
  pango_attr_list_insert(attributes_.get(), pango_attr_insert_hyphens_new(FALSE));
  pango_cairo_context_set_resolution(context_.get(), 72);
  pango_context_set_round_glyph_positions(context_.get(), FALSE);
  const FontOptionsPtr options{cairo_font_options_create()};
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  // Grey antialiasing: subpixel colour fringes would be wrong on scaled, rotated or PNG output.
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_.get(), options.get());

  resolvedFamily_ = loadedFamily(context_.get());
  if (g_ascii_strcasecmp(resolvedFamily_.c_str(), systemFamily) != 0) {
    static std::once_flag warned;
    std::call_once(warned, [this] {
      std::fprintf(stderr,
                   "ui: the system face \"%s\" is not installed; text falls back to \"%s\" and "
                   "will not measure as designed (install the fonts-inter package)\n",
                   systemFamily, resolvedFamily_.c_str());
    });
  }
}

GObjectPtr<PangoLayout> TextShaper::makeLayout(std::string_view text,
                                               const Settings& settings) const {
  GObjectPtr<PangoLayout> layout{pango_layout_new(context_.get())};
  pango_layout_set_font_description(layout.get(), settings.font);
  // A wrapped text with long stretches without spaces is shaped in runs (see shapingRunCuts):
  // an attribute that changes nothing still ends pango's item where it starts or ends.
  const std::vector<size_t> cuts =
      settings.width >= 0 ? shapingRunCuts(text) : std::vector<size_t>{};
  if (cuts.empty()) {
    pango_layout_set_attributes(layout.get(), attributes_.get());
  } else {
    const AttrListPtr attributes{pango_attr_list_copy(attributes_.get())};
    size_t start = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
      PangoAttribute* const run = pango_attr_fallback_new(TRUE);
      run->start_index = static_cast<guint>(start);
      run->end_index = i < cuts.size() ? static_cast<guint>(cuts[i]) : PANGO_ATTR_INDEX_TO_TEXT_END;
      pango_attr_list_insert(attributes.get(), run);
      if (i < cuts.size()) start = cuts[i];
    }
    pango_layout_set_attributes(layout.get(), attributes.get());
  }
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), settings.alignment);
  pango_layout_set_single_paragraph_mode(layout.get(), settings.singleParagraph);
  if (settings.width >= 0) pango_layout_set_width(layout.get(), settings.width);
  if (settings.lineLimit > 0) {
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout.get(), -settings.lineLimit);
  }
  pango_layout_set_text(layout.get(), text.data(),
                        static_cast<int>(std::min<size_t>(text.size(), INT_MAX)));
  return layout;
}

std::shared_ptr<const PangoTextLayout> TextShaper::shape(const TextLayoutKey& key) const {
  if (key.fontSize <= 0) return assemble(key, {}, false);
  std::string storage;
  std::vector<size_t> replaced;
  std::string_view text = validText(key.text, storage, replaced);
  const FontDescriptionPtr font = systemFont(key.fontSize, key.weight);
  const Settings settings{font.get(), key.constrained() ? pangoUnits(key.width) : -1, key.lineLimit,
                          pangoAlignment(key.alignment)};

  // Past the budget of a limited layout the text is cut, and "…" shows that it was.
  std::string limited;
  const bool cut = settings.lineLimit > 0 &&
                   text.size() / bytesPerLimitedLine >= static_cast<size_t>(settings.lineLimit);
  if (cut) {
    const size_t budget = bytesPerLimitedLine * static_cast<size_t>(settings.lineLimit);
    limited.reserve(budget + ellipsis.size());
    limited.assign(text.substr(0, limitedTextEnd(text, budget)));
    limited += ellipsis;
    text = limited;
  }

  GObjectPtr<PangoLayout> whole = makeLayout(text, settings);
  if (settings.lineLimit > 0 && pango_layout_get_line_count(whole.get()) > settings.lineLimit) {
    Shaped shaped = limitLines(text, settings, std::move(whole));
    return assemble(key, std::move(shaped.blocks), shaped.truncated || cut, std::move(replaced));
  }
  const bool truncated = cut || pango_layout_is_ellipsized(whole.get());
  std::vector<GObjectPtr<PangoLayout>> blocks;
  blocks.push_back(std::move(whole));
  return assemble(key, std::move(blocks), truncated, std::move(replaced));
}

std::shared_ptr<const PangoTextLayout> TextShaper::stack(
    const TextLayoutKey& key,
    const std::vector<std::shared_ptr<const PangoTextLayout>>& pieces) const {
  // The pieces' layouts are complete and never change again, so they are shared, not copied: a
  // copy would lay its text out anew.
  std::vector<GObjectPtr<PangoLayout>> blocks;
  blocks.reserve(pieces.size());
  for (const auto& piece : pieces) {
    for (const TextBlock& block : piece->blocks()) {
      blocks.emplace_back(PANGO_LAYOUT(g_object_ref(block.layout.get())));
    }
  }
  return assemble(key, std::move(blocks), false);
}

std::shared_ptr<const PangoTextLayout> TextShaper::shapeLine(std::string_view line,
                                                             Font font) const {
  const TextLayoutKey key =
      TextLayoutKey::make(line, font, std::nullopt, 0, TextAlignment::leading);
  if (key.fontSize <= 0) return assemble(key, {}, false);
  std::string storage;
  std::vector<size_t> replaced;
  const std::string_view text = validText(key.text, storage, replaced);
  const FontDescriptionPtr description = systemFont(key.fontSize, key.weight);
  Settings settings{description.get(), -1, 0, PANGO_ALIGN_LEFT};
  settings.singleParagraph = true;
  std::vector<GObjectPtr<PangoLayout>> blocks;
  blocks.push_back(makeLayout(text, settings));
  return assemble(key, std::move(blocks), false, std::move(replaced));
}

// Pango applies a negative height as a limit per paragraph, but the limit holds for the whole
// text. `whole` is the text laid out with that per-paragraph limit and has more lines than the
// limit, so its first `lineLimit` lines are exactly the lines to show (no earlier paragraph can
// have been cut). When only blank lines follow, the text is laid out without them. Otherwise the
// lines before the last become one block, and the last line's paragraph from that line on, with
// "…" appended, becomes a one-line block that pango cuts with "…" where it is too wide.
TextShaper::Shaped TextShaper::limitLines(std::string_view text, const Settings& settings,
                                          GObjectPtr<PangoLayout> whole) const {
  const int limit = settings.lineLimit;
  PangoLayoutLine* const last = pango_layout_get_line_readonly(whole.get(), limit - 1);
  const size_t lastStart = static_cast<size_t>(last->start_index);
  Shaped shaped;

  if (onlyWhitespace(text.substr(lineEnd(last)))) {
    shaped.blocks.push_back(makeLayout(text.substr(0, lineEnd(last)), settings));
    shaped.truncated = pango_layout_is_ellipsized(shaped.blocks.back().get());
    return shaped;
  }

  if (limit > 1) {
    PangoLayoutLine* const beforeLast = pango_layout_get_line_readonly(whole.get(), limit - 2);
    Settings head = settings;
    head.lineLimit = 0;
    shaped.blocks.push_back(makeLayout(text.substr(0, lineEnd(beforeLast)), head));
  }
  const std::string_view rest = text.substr(lastStart);
  gint paragraphEnd = 0;
  gint nextParagraph = 0;
  pango_find_paragraph_boundary(rest.data(), static_cast<gint>(rest.size()), &paragraphEnd,
                                &nextParagraph);
  std::string lastLine(rest.substr(0, static_cast<size_t>(paragraphEnd)));
  lastLine += ellipsis;
  Settings tail = settings;
  tail.lineLimit = 1;
  shaped.blocks.push_back(makeLayout(lastLine, tail));
  shaped.truncated = true;

  // Without a width pango aligns each block to its own widest line; give both the width of the
  // wider one so they align to each other. Neither wraps: each is at most that wide.
  if (settings.width < 0) {
    int widest = 0;
    for (const auto& block : shaped.blocks) {
      PangoRectangle extents;
      pango_layout_get_extents(block.get(), nullptr, &extents);
      widest = std::max(widest, extents.width);
    }
    for (const auto& block : shaped.blocks) pango_layout_set_width(block.get(), widest);
  }
  return shaped;
}

}  // namespace ui
