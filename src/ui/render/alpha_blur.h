#pragma once

#include <cstdint>

namespace ui {

// A Gaussian-like blur of an 8-bit alpha image, made of three box blurs per axis with the box
// sizes the SVG feGaussianBlur filter uses (d = floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5)): three
// boxes approximate the Gaussian within a few percent at a cost independent of sigma.

// How far (in pixels) the blur spreads a shape beyond its edge; pad the image by this much so the
// blurred edge is not cut.
int alphaBlurSpread(double sigma);

// Blurs `width` x `height` alpha samples, rows `stride` bytes apart, in place. Samples beyond the
// image count as transparent. A sigma too small for a two-sample box (below about 0.8) leaves the
// image unchanged.
void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma);

}  // namespace ui
