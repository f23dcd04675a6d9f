#include "ui/render/shadow_content_hash.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "ui/core/hash.h"
#include "ui/text/text_layout.h"

namespace ui {

namespace {

class Hasher {
 public:
  void add(std::uint64_t value) { state_ = hashCombine(state_, value); }
  // Quantised to 1/256 so that -0 and 0, or values that differ by rounding noise, hash equal.
  void add(double value) {
    add(static_cast<std::uint64_t>(std::isfinite(value) ? std::llround(value * 256) : 0));
  }
  void add(std::string_view text) {
    add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
  }
  void add(Point p) {
    add(p.x);
    add(p.y);
  }
  void add(Size s) {
    add(s.width);
    add(s.height);
  }
  void add(Rect r) {
    add(r.origin);
    add(r.size);
  }
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

struct ContentHasher {
  Hasher& hash;
  Point origin;

  Rect local(Rect r) const { return r.offsetBy(-origin.x, -origin.y); }

  void addShape(const ShapeOutline& shape) const {
    hash.add(static_cast<std::uint64_t>(shape.kind));
    hash.add(shape.cornerRadius);
    hash.add(static_cast<std::uint64_t>(shape.style));
  }
  void addPaint(const Paint& paint) const {
    if (const Color* color = std::get_if<Color>(&paint)) return hash.add(color->alpha);
    const LinearGradient& gradient = std::get<LinearGradient>(paint);
    hash.add(Point{gradient.start.x, gradient.start.y});
    hash.add(Point{gradient.end.x, gradient.end.y});
    for (const Color& color : gradient.colors) hash.add(color.alpha);
  }

  void operator()(const FillCommand& fill) const {
    hash.add(local(fill.rect));
    addShape(fill.shape);
    addPaint(fill.paint);
  }
  void operator()(const StrokeCommand& stroke) const {
    hash.add(local(stroke.rect));
    addShape(stroke.shape);
    addPaint(stroke.paint);
    hash.add(stroke.lineWidth);
  }
  void operator()(const TextCommand& text) const {
    hash.add(text.origin - origin);
    hash.add(text.color.alpha);
    if (!text.layout) return;
    hash.add(std::string_view(text.layout->text()));
    hash.add(text.layout->size());
    hash.add(text.layout->font().size);
    hash.add(static_cast<std::uint64_t>(text.layout->font().weight));
    hash.add(static_cast<std::uint64_t>(text.layout->lineCount()));
  }
  void operator()(const IconCommand& icon) const {
    hash.add(local(icon.rect));
    hash.add(std::string_view(icon.name));
    hash.add(icon.color.alpha);
  }
  void operator()(const PushClipCommand& clip) const {
    hash.add(local(clip.rect));
    addShape(clip.shape);
  }
  void operator()(const PushOpacityCommand& opacity) const { hash.add(opacity.opacity); }
  void operator()(const PushShadowCommand& shadow) const {
    hash.add(local(shadow.bounds));
    hash.add(shadow.color.alpha);
    hash.add(shadow.radius);
    hash.add(shadow.offset);
  }
  void operator()(const PopClipCommand&) const {}
  void operator()(const PopOpacityCommand&) const {}
  void operator()(const PopShadowCommand&) const {}
  void operator()(const PushScaleCommand& scale) const {
    hash.add(local(Rect{scale.anchor, {0, 0}}));
    hash.add(scale.scale);
  }
  void operator()(const PopScaleCommand&) const {}
};

}  // namespace

std::uint64_t shadowContentHash(std::span<const DisplayCommand> commands, Point origin) {
  Hasher hash;
  for (const DisplayCommand& command : commands) {
    hash.add(static_cast<std::uint64_t>(command.index()));
    std::visit(ContentHasher{hash, origin}, command);
  }
  return hash.value();
}

}  // namespace ui
