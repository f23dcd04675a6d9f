#include "ui/render/alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace ui {

namespace {

int boxSize(double sigma) {
  if (!(sigma > 0)) return 0;
  return static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
}

// A box reaching `before` samples back and `after` samples ahead of each output sample.
struct Box {
  int before;
  int after;
};

void boxPass(const std::uint8_t* in, std::uint8_t* out, int count, Box box) {
  const int size = box.before + box.after + 1;
  int sum = 0;
  for (int k = 0; k <= box.after && k < count; ++k) sum += in[k];
  for (int x = 0; x < count; ++x) {
    out[x] = static_cast<std::uint8_t>((sum + size / 2) / size);
    if (const int entering = x + box.after + 1; entering < count) sum += in[entering];
    if (const int leaving = x - box.before; leaving >= 0) sum -= in[leaving];
  }
}

// Three passes over one line: even sizes shift the first two boxes half a sample either way and
// widen the third, so the result stays centred.
void blurLine(std::vector<std::uint8_t>& line, std::vector<std::uint8_t>& scratch, int d) {
  const int count = static_cast<int>(line.size());
  const bool odd = d % 2 == 1;
  const Box first = odd ? Box{d / 2, d / 2} : Box{d / 2, d / 2 - 1};
  const Box second = odd ? Box{d / 2, d / 2} : Box{d / 2 - 1, d / 2};
  const Box third = Box{d / 2, d / 2};
  boxPass(line.data(), scratch.data(), count, first);
  boxPass(scratch.data(), line.data(), count, second);
  boxPass(line.data(), scratch.data(), count, third);
  line.swap(scratch);
}

}  // namespace

int alphaBlurSpread(double sigma) {
  const int d = boxSize(sigma);
  // Each of the three boxes reaches at most d / 2 samples further.
  return d < 2 ? 0 : 3 * (d / 2) + 1;
}

void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma) {
  const int d = boxSize(sigma);
  if (d < 2 || width <= 0 || height <= 0) return;

  std::vector<std::uint8_t> line(static_cast<size_t>(width));
  std::vector<std::uint8_t> scratch(line.size());
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    line.assign(row, row + width);
    scratch.resize(line.size());
    blurLine(line, scratch, d);
    std::copy(line.begin(), line.end(), row);
  }

  line.resize(static_cast<size_t>(height));
  scratch.resize(line.size());
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) line[y] = data[static_cast<std::ptrdiff_t>(y) * stride + x];
    blurLine(line, scratch, d);
    for (int y = 0; y < height; ++y) data[static_cast<std::ptrdiff_t>(y) * stride + x] = line[y];
  }
}

}  // namespace ui
