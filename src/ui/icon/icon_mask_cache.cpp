#include "ui/icon/icon_mask_cache.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

struct RsvgRelease {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct ErrorRelease {
  void operator()(GError* error) const { g_error_free(error); }
};
using DocumentHandle = std::unique_ptr<RsvgHandle, RsvgRelease>;
using ErrorHandle = std::unique_ptr<GError, ErrorRelease>;

// Phosphor's view box, for documents that declare none.
constexpr double defaultAspectRatio = 1;

}  // namespace

struct IconMaskCache::Document {
  DocumentHandle handle;  // null when the file could not be read
  double aspectRatio = defaultAspectRatio;
};

IconMaskCache& IconMaskCache::shared() {
  static IconMaskCache cache;
  return cache;
}

IconMaskCache::~IconMaskCache() = default;

const IconMaskCache::Document* IconMaskCache::document(const std::filesystem::path& file) {
  auto [entry, inserted] = documents_.try_emplace(file.string());
  if (!inserted) return entry->second.get();

  auto document = std::make_unique<Document>();
  GError* rawError = nullptr;
  document->handle.reset(rsvg_handle_new_from_file(file.c_str(), &rawError));
  const ErrorHandle error(rawError);
  if (!document->handle) {
    std::fprintf(stderr, "ui: cannot load system icon %s: %s\n", file.c_str(),
                 error ? error->message : "unknown error");
  } else {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(document->handle.get(), nullptr, nullptr, nullptr, nullptr,
                                         &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
      document->aspectRatio = viewBox.width / viewBox.height;
    }
  }
  entry->second = std::move(document);
  return entry->second.get();
}

std::optional<double> IconMaskCache::aspectRatio(const std::filesystem::path& file) {
  const std::lock_guard lock(mutex_);
  const Document* doc = document(file);
  if (!doc->handle) return std::nullopt;
  return doc->aspectRatio;
}

SurfaceHandle IconMaskCache::mask(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::lock_guard lock(mutex_);
  const std::string key = file.string();
  const auto cached = std::find_if(rasters_.begin(), rasters_.end(), [&](const Raster& r) {
    return r.width == width && r.height == height && r.file == key;
  });
  if (cached != rasters_.end()) {
    cached->lastUse = ++clock_;
    return retained(cached->mask.get());
  }

  const Document* doc = document(file);
  if (!doc->handle) return nullptr;
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    const ContextHandle cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* rawError = nullptr;
    rsvg_handle_render_document(doc->handle.get(), cr.get(), &viewport, &rawError);
    const ErrorHandle error(rawError);
  }
  cairo_surface_flush(surface.get());

  if (rasters_.size() >= rasterLimit) {
    rasters_.erase(
        std::min_element(rasters_.begin(), rasters_.end(),
                         [](const Raster& l, const Raster& r) { return l.lastUse < r.lastUse; }));
  }
  rasters_.push_back({key, width, height, retained(surface.get()), ++clock_});
  return surface;
}

}  // namespace ui
