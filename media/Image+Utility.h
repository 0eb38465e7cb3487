#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {
class Image;
}

// Picture operations of the media kit. Each returns a new picture and leaves its argument
// alone; pictures made from bitmaps have scale 1 and orientation up. Bitmaps are premultiplied
// ARGB, 32 bits little-endian, at scale 1.

// A copy drawn upright into a bitmap of the picture's size in points; nullptr for nullptr.
std::shared_ptr<gfx::Image> decode(const std::shared_ptr<const gfx::Image>& image);
std::shared_ptr<gfx::Image> fastImageWithData(std::string_view data);
std::shared_ptr<gfx::Image> fastImageWithContentsOfFile(const std::string& path);
std::shared_ptr<gfx::Image> deepCopy(const std::shared_ptr<const gfx::Image>& image);

// The picture drawn upright into a bitmap of the whole-pixel part of `size`. The stored
// bitmap is drawn under the turn its orientation asks for; mirrored orientations are drawn
// as their unmirrored ones (the flip is not undone).
std::shared_ptr<gfx::Image> resize(const gfx::Image& image, gfx::Size size);
// Resized to the largest size of the picture's aspect inside `size`.
std::shared_ptr<gfx::Image> aspectFit(const gfx::Image& image, gfx::Size size);
// Scaled to cover `size` and cut to it around the middle; `offset` (whole points) moves the
// cut further along the axis on which the picture overflows.
std::shared_ptr<gfx::Image> aspectFill(const gfx::Image& image, gfx::Size size, double offset = 0);
// The part inside `rect` (points); parts outside the picture stay transparent.
std::shared_ptr<gfx::Image> crop(const gfx::Image& image, const gfx::Rect& rect);
// The picture where the mask is dark, transparent where it is light; any mask is turned into
// 8-bit luminance first, so colour and grey masks work alike.
std::shared_ptr<gfx::Image> maskedImage(const gfx::Image& image, const gfx::Image& mask);

// A blurred copy, level 0 … 1 (clamped): the picture goes once through JPEG of quality 1.0
// (so it loses its alpha even at level 0), then an odd integer kernel of gaussBlurKernel()
// runs down and then across, extending the edges and truncating the division.
std::shared_ptr<gfx::Image> gaussBlur(const gfx::Image& image, double level);
// The blur's weights for a picture of `size` points: n = level × 0.1 × the shorter side,
// rounded down to even, gives n + 1 weights ⌊255·e^(−(i − n/2)² / (2·(n/6)²))⌋; below n = 2
// the single weight 255.
std::vector<std::int16_t> gaussBlurKernel(double level, gfx::Size size);
