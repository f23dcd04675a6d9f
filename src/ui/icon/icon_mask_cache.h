#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/cairo_handles.h"

typedef struct _RsvgHandle RsvgHandle;

namespace ui {

// SVG icon documents, each parsed once, and their alpha masks rasterised once per pixel size.
// Drawing an icon is then one masked paint. A file that is missing or does not parse is reported
// on stderr once and draws nothing after that.
class IconMaskCache {
 public:
  static IconMaskCache& shared();
  ~IconMaskCache();

  // Width / height of the document's view box; nullopt when the file cannot be drawn.
  std::optional<double> aspectRatio(const std::filesystem::path& file);

  // A new reference to an A8 mask of `width` x `height` pixels holding the whole document, fitted
  // and centred (pass a size of the document's aspect ratio to fill it); nullptr when the file
  // cannot be drawn or the size is empty.
  SurfaceHandle mask(const std::filesystem::path& file, int width, int height);

 private:
  struct Document;
  struct Raster {
    std::string file;
    int width = 0;
    int height = 0;
    SurfaceHandle mask;
    std::uint64_t lastUse = 0;
  };
  // A few icons at a few sizes each; the limit only guards against a caller that animates sizes.
  static constexpr std::size_t rasterLimit = 256;

  const Document* document(const std::filesystem::path& file);

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Document>> documents_;
  std::vector<Raster> rasters_;
  std::uint64_t clock_ = 0;
};

}  // namespace ui
