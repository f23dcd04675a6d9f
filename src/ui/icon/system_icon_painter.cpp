#include <algorithm>
#include <cmath>

#include "ui/core/pixel_grid.h"
#include "ui/icon/icon_mask_cache.h"
#include "ui/icon/icon_outline.h"
#include "ui/icon/system_icons.h"

namespace ui {

void paintSystemIcon(cairo_t* cr, std::string_view systemName, Rect rect, Color color,
                     double scale) {
  if (!(color.alpha > 0) || !(scale > 0) || !(rect.width() > 0) || !(rect.height() > 0)) return;
  const IconOutline* outline = systemIconOutline(systemName);
  if (!outline || !(outline->viewBoxWidth > 0) || !(outline->viewBoxHeight > 0)) return;
  const double aspectRatio = outline->viewBoxWidth / outline->viewBoxHeight;

  // Fit the icon's own aspect ratio into the rectangle, in whole pixels, so the mask is drawn
  // pixel for pixel and stays crisp.
  const double fitted = std::min(rect.width(), rect.height() * aspectRatio);
  const int width = static_cast<int>(std::lround(fitted * scale));
  const int height = static_cast<int>(std::lround(fitted / aspectRatio * scale));
  const SurfaceHandle mask = IconMaskCache::shared().mask(*outline, width, height);
  if (!mask) return;

  cairo_save(cr);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  maskAtDevicePixel(cr, mask.get(),
                    {rect.midX() - width / scale / 2, rect.midY() - height / scale / 2});
  cairo_restore(cr);
}

}  // namespace ui
