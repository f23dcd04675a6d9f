#include "ui/render/image_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

// Linux 5.14 and later; older kernels answer EINVAL and the pages fault in as they are drawn.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

struct Mapping {
  void* address = nullptr;
  std::size_t bytes = 0;
};

const cairo_user_data_key_t mappingKey{};

// The surface's destroy callback: takes back ownership of the mapping and unmaps it.
void unmap(void* data) {
  const std::unique_ptr<const Mapping> mapping(static_cast<const Mapping*>(data));
  ::munmap(mapping->address, mapping->bytes);
}

// `bytes` (a multiple of the system's page) of zeroed memory aligned to a huge page, advised into
// huge pages and populated; nullptr when mapping fails. Only whole huge pages within it become
// huge: the rest is small pages, so that an image takes no more memory than its pixels.
void* mapHugePages(std::size_t bytes) {
  void* const reserved =
      ::mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) return nullptr;
  // Only an aligned range can be backed by huge pages: trim the slack on either side.
  const auto start = reinterpret_cast<std::uintptr_t>(reserved);
  const std::uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
  if (aligned > start) ::munmap(reserved, aligned - start);
  const std::size_t tail = hugePage - (aligned - start);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* const address = reinterpret_cast<void*>(aligned);
  ::madvise(address, bytes, MADV_HUGEPAGE);
  ::madvise(address, bytes, MADV_POPULATE_WRITE);
  return address;
}

}  // namespace

SurfaceHandle makeImage(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const auto cairos = [&] {
    return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  };
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) return cairos();
  const std::size_t used = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (used < hugePage) return cairos();
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t bytes = (used + page - 1) / page * page;
  void* const address = mapHugePages(bytes);
  if (!address) return cairos();
  auto mapping = std::make_unique<Mapping>(Mapping{address, bytes});
  SurfaceHandle surface(cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface.get(), &mappingKey, mapping.get(), unmap) !=
          CAIRO_STATUS_SUCCESS) {
    surface.reset();
    ::munmap(address, bytes);
    return cairos();
  }
  mapping.release();  // owned by the surface from here, released by unmap()
  return surface;
}

}  // namespace ui
