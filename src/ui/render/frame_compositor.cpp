#include "ui/render/frame_compositor.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ui/core/pixel_grid.h"
#include "ui/render/command_bounds.h"
#include "ui/render/command_nesting.h"
#include "ui/render/frame_damage.h"
#include "ui/render/frame_exactness_check.h"
#include "ui/render/image_memory.h"
#include "ui/render/moved_commands.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

// More separate areas than this are drawn as the one rectangle around them: every area walks the
// whole list again.
constexpr std::size_t areaLimit = 6;

Rect pixelBounds(cairo_surface_t* surface) {
  return {{0, 0},
          {static_cast<double>(cairo_image_surface_get_width(surface)),
           static_cast<double>(cairo_image_surface_get_height(surface))}};
}

bool touches(const Rect& a, const Rect& b) {
  return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
         b.minY() <= a.maxY();
}

// Damage in points as whole device pixels within `whole`, grown by a pixel for what is snapped to
// the pixel grid as it is drawn (icons, shadows), with overlapping areas joined.
std::vector<Rect> pixelAreas(const std::vector<Rect>& damage, double scale, const Rect& whole) {
  std::vector<Rect> areas;
  for (const Rect& rect : damage) {
    const Rect pixels = pixelsCovering(deviceRect(rect, scale)).insetBy(-1, -1);
    if (!std::isfinite(pixels.minX()) || !std::isfinite(pixels.minY()) ||
        !std::isfinite(pixels.maxX()) || !std::isfinite(pixels.maxY())) {
      return {whole};
    }
    if (const std::optional<Rect> area = intersection(whole, pixels)) areas.push_back(*area);
  }
  for (bool joined = true; joined && areas.size() > 1;) {
    joined = false;
    for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (touches(areas[i], areas[j])) {
          areas[i] = united(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
      }
    }
  }
  if (areas.size() > areaLimit) {
    Rect around = areas.front();
    for (const Rect& area : areas) around = united(around, area);
    areas = {around};
  }
  return areas;
}

void clipTo(cairo_t* cr, const Rect& area) {
  cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
  cairo_clip(cr);
}

// A fresh render of `list` within `area` (device pixels) of `cr`.
void renderArea(cairo_t* cr, const DisplayList& list, double scale, const Rect& area) {
  cairo_save(cr);
  clipTo(cr, area);
  if (list.background.alpha < 1) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  renderDisplayList(cr, list, scale);
  cairo_restore(cr);
}

// Where a moving layer's origin is put down: the device pixel nearest to it.
Point snappedOrigin(Point origin, double scale) {
  return nearestPixel(Point{origin.x * scale, origin.y * scale});
}

}  // namespace

void FrameCompositor::forget() {
  exact_ = false;
}

std::vector<Rect> FrameCompositor::draw(cairo_surface_t* target, DisplayList list, double scale) {
  if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return {};
  std::vector<Rect> drawn =
      list.motionStart ? drawMoving(target, list, scale) : drawAtRest(target, list, scale);
  cairo_surface_flush(target);
  last_ = std::move(list);
  lastScale_ = scale;
  return drawn;
}

std::vector<Rect> FrameCompositor::drawAtRest(cairo_surface_t* target, const DisplayList& list,
                                              double scale) {
  // Nothing moves: the motion's bitmaps are out of date, their memory kept for the next motion.
  keepSpare(std::move(backdrop_));
  backdropList_ = {};
  for (LayerBitmap& layer : layers_) keepSpare(std::move(layer.image));
  layers_.clear();

  const Rect whole = pixelBounds(target);
  std::optional<std::vector<Rect>> damage;
  if (exact_ && scale == lastScale_) damage = frameDamage(last_, list, scale);
  const std::vector<Rect> areas = damage ? pixelAreas(*damage, scale, whole) : std::vector{whole};
  const ContextHandle cr(cairo_create(target));
  for (const Rect& area : areas) renderArea(cr.get(), list, scale, area);
  exact_ = true;
  // A fresh render of every such frame would make a debug window's smallest frames (a caret blink)
  // cost a whole frame each: the first is checked, then one in every few.
  if (damage && checkedPartialFrames_++ % exactnessCheckInterval == 0) {
    verifyFrameExact(target, list, scale, areas);
  }
  return areas;
}

std::vector<Rect> FrameCompositor::drawMoving(cairo_surface_t* target, const DisplayList& list,
                                              double scale) {
  updateBackdrop(target, list, scale);
  const ContextHandle cr(cairo_create(target));
  // Where a moving layer will copy its opaque part, the backdrop would only be overwritten.
  const Rect whole = pixelBounds(target);
  cairo_save(cr.get());
  cairo_rectangle(cr.get(), whole.x(), whole.y(), whole.width(), whole.height());
  for (std::size_t i = 0; i < list.movingLayers.size(); ++i) {
    if (const std::optional<Rect> covered = copiedArea(list, i, scale)) {
      cairo_rectangle(cr.get(), covered->x(), covered->y(), covered->width(), covered->height());
      break;  // one hole: overlapping holes would cancel out under the even-odd rule
    }
  }
  cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr.get());
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), backdrop_.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_restore(cr.get());
  // A fading dimming is one fill: painting it at its opacity saves a window-sized group a frame.
  paintCommandRange(cr.get(), list, *list.motionStart, list.commands.size(), scale,
                    GroupCompositing::foldSingleFills, list.movingLayers, [&](std::size_t index) {
                      compositeLayer(cr.get(), layerBitmap(index, list, scale),
                                     list.movingLayers[index].origin, scale);
                    });
  // Moving layers were put down on whole pixels, not where a fresh render would draw them.
  exact_ = false;
  return {pixelBounds(target)};
}

void FrameCompositor::updateBackdrop(cairo_surface_t* target, const DisplayList& list,
                                     double scale) {
  const std::size_t length = std::min(*list.motionStart, list.commands.size());
  DisplayList beneath{
      list.size,
      list.background,
      std::vector<DisplayCommand>(list.commands.begin(),
                                  list.commands.begin() + static_cast<std::ptrdiff_t>(length)),
      std::nullopt,
      {}};
  const Rect whole = pixelBounds(target);
  const bool kept = backdrop_ && backdropScale_ == scale && pixelBounds(backdrop_.get()) == whole;
  // What the backdrop is brought from: itself, or a frame at rest that the target still holds
  // (a motion that starts from rest finds what lies beneath it already drawn). Either way only
  // what differs is drawn again: a button fading back beneath a sliding sheet costs its own area.
  const DisplayList* base = nullptr;
  if (kept) {
    base = &backdropList_;
  } else if (exact_ && lastScale_ == scale && !last_.motionStart) {
    keepSpare(std::move(backdrop_));
    // Every pixel is copied over with SOURCE: a spare's old pixels need no clearing.
    backdrop_ = image(static_cast<int>(whole.width()), static_cast<int>(whole.height()), false);
    const ContextHandle cr(cairo_create(backdrop_.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), target, 0, 0);
    cairo_paint(cr.get());
    base = &last_;
  } else {
    keepSpare(std::move(backdrop_));
    // Drawn whole below, background and all, as a fresh render of a cleared image would be.
    backdrop_ = image(static_cast<int>(whole.width()), static_cast<int>(whole.height()), true);
  }
  const std::optional<std::vector<Rect>> damage =
      base ? frameDamage(*base, beneath, scale) : std::nullopt;
  const std::vector<Rect> areas = damage ? pixelAreas(*damage, scale, whole) : std::vector{whole};
  if (!areas.empty()) {
    const ContextHandle cr(cairo_create(backdrop_.get()));
    for (const Rect& area : areas) renderArea(cr.get(), beneath, scale, area);
    cairo_surface_flush(backdrop_.get());
  }
  backdropScale_ = scale;
  backdropList_ = std::move(beneath);
}

FrameCompositor::LayerBitmap& FrameCompositor::layerBitmap(std::size_t index,
                                                           const DisplayList& list, double scale) {
  const MovingLayer& moving = list.movingLayers[index];
  const std::size_t end = std::min(moving.end, list.commands.size());
  const std::size_t begin = std::min(moving.begin, end);
  const std::span<const DisplayCommand> commands(list.commands.data() + begin, end - begin);
  if (layers_.size() <= index) layers_.resize(index + 1);
  LayerBitmap& bitmap = layers_[index];
  const Point by{moving.origin.x - bitmap.origin.x, moving.origin.y - bitmap.origin.y};
  if (bitmap.image && bitmap.scale == scale && drawsSameMoved(bitmap.commands, commands, by)) {
    return bitmap;
  }

  keepSpare(std::move(bitmap.image));
  bitmap = LayerBitmap{{commands.begin(), commands.end()}, moving.origin, {}, scale, nullptr, {}};
  const std::optional<Rect> ink = inkBounds(commands, scale);
  // However far it travels, a layer shows at most a window's height of itself below its top.
  const std::optional<Rect> shown =
      ink ? intersection(*ink,
                         {{0, ink->minY()},
                          {list.size.width, moving.origin.y + list.size.height - ink->minY()}})
          : std::nullopt;
  if (!shown) return bitmap;
  // The layer is drawn with its origin on a whole device pixel, as it will be put down: a bitmap
  // kept from an earlier frame is then the very bitmap this frame would draw.
  const Point snapped = snappedOrigin(moving.origin, scale);
  const Point shift{snapped.x - moving.origin.x * scale, snapped.y - moving.origin.y * scale};
  const Rect pixels = pixelsCovering(deviceRect(*shown, scale).offsetBy(shift.x, shift.y));
  const double x0 = pixels.minX();
  const double y0 = pixels.minY();
  const double x1 = pixels.maxX();
  const double y1 = pixels.maxY();
  if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) {
    return bitmap;
  }
  bitmap.offset = {x0 - snapped.x, y0 - snapped.y};
  bitmap.image = image(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), true);
  {
    const ContextHandle cr(cairo_create(bitmap.image.get()));
    cairo_translate(cr.get(), shift.x - x0, shift.y - y0);
    paintCommandRange(cr.get(), list, begin, end, scale);
  }
  cairo_surface_flush(bitmap.image.get());
  // Whatever a layer draws over an opaque backing stays opaque: that part is copied, not blended.
  if (!commands.empty()) {
    if (const std::optional<Rect> opaque = opaqueInterior(commands.front())) {
      const Rect inside = pixelsInside(deviceRect(*opaque, scale).offsetBy(shift.x, shift.y));
      if (const std::optional<Rect> copied = intersection(inside, pixels)) {
        bitmap.opaque = copied->offsetBy(-x0, -y0);
      }
    }
  }
  return bitmap;
}

std::optional<Rect> FrameCompositor::copiedArea(const DisplayList& list, std::size_t index,
                                                double scale) {
  const MovingLayer& moving = list.movingLayers[index];
  const LayerBitmap& bitmap = layerBitmap(index, list, scale);
  if (!bitmap.image || !bitmap.opaque) return std::nullopt;
  const Point snapped = snappedOrigin(moving.origin, scale);
  std::optional<Rect> area =
      bitmap.opaque->offsetBy(snapped.x + bitmap.offset.x, snapped.y + bitmap.offset.y);
  // The copy happens within the clips open around the layer; only plain rectangles are followed,
  // any other push around it leaves no area surely copied.
  std::vector<const PushClipCommand*> open;
  const std::size_t begin = std::min(moving.begin, list.commands.size());
  for (std::size_t i = *list.motionStart; i < begin; ++i) {
    const DisplayCommand& command = list.commands[i];
    if (const auto* clip = std::get_if<PushClipCommand>(&command)) {
      open.push_back(clip);
    } else if (std::holds_alternative<PopClipCommand>(command)) {
      if (open.empty()) return std::nullopt;
      open.pop_back();
    } else if (isPush(command) || isPop(command)) {
      return std::nullopt;
    }
  }
  for (const PushClipCommand* clip : open) {
    if (clip->shape.kind != ShapeOutline::Kind::rectangle || !area) return std::nullopt;
    area = intersection(*area, pixelsInside(deviceRect(clip->rect, scale)));
  }
  return area;
}

void FrameCompositor::compositeLayer(cairo_t* cr, const LayerBitmap& bitmap, Point origin,
                                     double scale) const {
  if (!bitmap.image) return;
  const Point snapped = snappedOrigin(origin, scale);
  const double x = snapped.x + bitmap.offset.x;
  const double y = snapped.y + bitmap.offset.y;
  const Rect placed{{x, y},
                    {static_cast<double>(cairo_image_surface_get_width(bitmap.image.get())),
                     static_cast<double>(cairo_image_surface_get_height(bitmap.image.get()))}};
  cairo_save(cr);
  cairo_identity_matrix(cr);
  if (bitmap.opaque) {
    const Rect opaque = bitmap.opaque->offsetBy(x, y);
    cairo_save(cr);
    clipTo(cr, opaque);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, bitmap.image.get(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    // The rest of the bitmap: its rectangle with the opaque part cut out.
    cairo_rectangle(cr, placed.x(), placed.y(), placed.width(), placed.height());
    cairo_rectangle(cr, opaque.x(), opaque.y(), opaque.width(), opaque.height());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
  } else {
    clipTo(cr, placed);
  }
  cairo_set_source_surface(cr, bitmap.image.get(), x, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

SurfaceHandle FrameCompositor::image(int width, int height, bool cleared) {
  const auto spare = std::find_if(spares_.begin(), spares_.end(), [&](const SurfaceHandle& s) {
    return cairo_image_surface_get_width(s.get()) == width &&
           cairo_image_surface_get_height(s.get()) == height;
  });
  if (spare == spares_.end()) return makeImage(width, height);
  SurfaceHandle surface = std::move(*spare);
  spares_.erase(spare);
  if (cleared) {
    const ContextHandle cr(cairo_create(surface.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
  }
  return surface;
}

void FrameCompositor::keepSpare(SurfaceHandle surface) {
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE) {
    return;
  }
  // A bitmap still referenced elsewhere (a test holding the image) is not ours to draw into.
  if (cairo_surface_get_reference_count(surface.get()) != 1) return;
  spares_.push_back(std::move(surface));
  // A backdrop and a sheet, and the bitmap of an alert or a second sheet: the largest are kept,
  // since they are what costs most to make again.
  constexpr std::size_t spareLimit = 3;
  const auto pixels = [](const SurfaceHandle& s) {
    return static_cast<long>(cairo_image_surface_get_width(s.get())) *
           cairo_image_surface_get_height(s.get());
  };
  std::sort(spares_.begin(), spares_.end(),
            [&](const SurfaceHandle& l, const SurfaceHandle& r) { return pixels(l) > pixels(r); });
  if (spares_.size() > spareLimit) spares_.resize(spareLimit);
}

}  // namespace ui
