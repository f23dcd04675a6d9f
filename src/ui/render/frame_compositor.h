#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "ui/core/cairo_handles.h"
#include "ui/core/geometry.h"
#include "ui/render/display_list.h"

namespace ui {

// Draws a window's frames into one image that it keeps between them, doing as little as each
// frame needs:
// - at rest, only where the new list draws differently from the last (frameDamage); a frame
//   drawn so has exactly the pixels of a whole fresh render;
// - while presentations move, everything beneath them comes from a bitmap kept while it stays
//   the same, and each moving layer from a bitmap of its own, put down with its origin on the
//   device pixel nearest to where it is; the first frame at rest after a motion is drawn whole.
// Once everything rests the motion's bitmaps are dropped, but their pixel memory is kept for the
// next motion: a window-sized image made afresh costs its first frame more in page faults (about
// 10 ms) than all of its drawing. Main thread only.
class FrameCompositor {
 public:
  FrameCompositor() = default;
  FrameCompositor(const FrameCompositor&) = delete;
  FrameCompositor& operator=(const FrameCompositor&) = delete;

  // Draws `list` at `scale` into `target`, an ARGB32 image surface whose pixels are those this
  // compositor left there at its last draw (else call forget() first). Returns the rectangles
  // drawn, in device pixels: none when the frame looks as the last did.
  std::vector<Rect> draw(cairo_surface_t* target, DisplayList list, double scale);

  // The target's pixels are no longer those of the last frame (a new or resized image): the next
  // frame is drawn whole.
  void forget();

 private:
  // A moving layer drawn once into a bitmap: `commands` as they were then, with the layer at
  // `origin`. The bitmap's top-left pixel lies `offset` (device pixels) from the pixel that the
  // layer's origin is put down on.
  struct LayerBitmap {
    std::vector<DisplayCommand> commands;
    Point origin;
    Point offset;
    double scale = 0;
    SurfaceHandle image;
    std::optional<Rect> opaque;  // device pixels within the bitmap surely opaque
  };

  std::vector<Rect> drawAtRest(cairo_surface_t* target, const DisplayList& list, double scale);
  std::vector<Rect> drawMoving(cairo_surface_t* target, const DisplayList& list, double scale);
  // Brings the bitmap of what lies beneath the motion up to date, drawing only what changed.
  void updateBackdrop(cairo_surface_t* target, const DisplayList& list, double scale);
  LayerBitmap& layerBitmap(std::size_t index, const DisplayList& list, double scale);
  // The device pixels the moving layer `index` surely copies over whatever lies beneath.
  std::optional<Rect> copiedArea(const DisplayList& list, std::size_t index, double scale);
  void compositeLayer(cairo_t* cr, const LayerBitmap& bitmap, Point origin, double scale) const;
  // An ARGB32 image of `width` x `height` pixels, transparent, made from a spare one when one of
  // that size is kept; `cleared` false leaves a spare's old pixels for a caller that paints every
  // pixel anyway.
  SurfaceHandle image(int width, int height, bool cleared);
  // Keeps `surface` for image() to hand out again; only the few largest kept are held.
  void keepSpare(SurfaceHandle surface);

  DisplayList last_;
  double lastScale_ = 0;
  // Whether the target holds exactly a fresh render of last_.
  bool exact_ = false;
  // Frames drawn in part so far, for the debug check that one in this many equals a fresh render.
  static constexpr unsigned exactnessCheckInterval = 32;
  unsigned checkedPartialFrames_ = 0;

  // What lies beneath the moving layers, and the commands it holds a fresh render of.
  SurfaceHandle backdrop_;
  DisplayList backdropList_;
  double backdropScale_ = 0;
  std::vector<LayerBitmap> layers_;
  // Images of finished motions, for the next: a backdrop and a layer or two.
  std::vector<SurfaceHandle> spares_;
};

}  // namespace ui
