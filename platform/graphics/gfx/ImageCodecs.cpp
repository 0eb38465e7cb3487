#include "gfx/ImageCodecs.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace gfx::codecs {

namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// The byte order in which each pixel is one native 0xAARRGGBB word.
constexpr png_uint_32 kWordOrderFormat = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

std::uint32_t unpremultiplied(std::uint32_t px) {
  unsigned a = px >> 24;
  if (a == 0xff) return px;
  if (a == 0) return 0;
  std::uint32_t out = a << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    unsigned v = (px >> shift) & 0xff;
    out |= std::min(255u, (v * 255 + a / 2) / a) << shift;
  }
  return out;
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // no exception may cross libpng's frames
  }
}

// The orientation tag (0x0112) of an Exif block, or Up.
ImageOrientation exifOrientation(const unsigned char* data, std::size_t size) {
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return ImageOrientation::Up;
  const unsigned char* tiff = data + 6;
  std::size_t n = size - 6;
  bool little = tiff[0] == 'I';
  auto u16 = [&](std::size_t at) -> unsigned {
    if (at + 2 > n) return 0;
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  auto u32 = [&](std::size_t at) -> std::size_t {
    if (at + 4 > n) return n;
    return little ? tiff[at] | tiff[at + 1] << 8 | tiff[at + 2] << 16 | std::size_t(tiff[at + 3]) << 24
                  : std::size_t(tiff[at]) << 24 | tiff[at + 1] << 16 | tiff[at + 2] << 8 | tiff[at + 3];
  };
  std::size_t ifd = u32(4);
  unsigned count = u16(ifd);
  for (unsigned i = 0; i < count; ++i) {
    std::size_t entry = ifd + 2 + 12 * i;
    if (entry + 12 > n) break;
    if (u16(entry) == 0x0112) {
      // Exif values 1..8 in the phone's order of orientations.
      static const ImageOrientation table[] = {
          ImageOrientation::Up, ImageOrientation::UpMirrored, ImageOrientation::Down,
          ImageOrientation::DownMirrored, ImageOrientation::LeftMirrored, ImageOrientation::Right,
          ImageOrientation::RightMirrored, ImageOrientation::Left};
      unsigned v = u16(entry + 8);
      return v >= 1 && v <= 8 ? table[v - 1] : ImageOrientation::Up;
    }
  }
  return ImageOrientation::Up;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

}  // namespace

void premultiply(std::uint32_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t px = words[i];
    unsigned a = px >> 24;
    if (a == 0xff) continue;  // most pixels of most pictures: nothing to do
    auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
    words[i] = a << 24 | pre((px >> 16) & 0xff) << 16 | pre((px >> 8) & 0xff) << 8 | pre(px & 0xff);
  }
}

std::optional<Decoded> decodePNG(std::string_view bytes) {
  if (!startsWith(bytes, "\x89PNG\r\n\x1a\n")) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = kWordOrderFormat;
  Decoded d;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.argb = PixelBuffer::allocate(static_cast<std::size_t>(d.width) * d.height);
  if (!png_image_finish_read(&image, nullptr, d.argb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  premultiply(d.argb.data(), d.argb.size());
  return d;
}

std::optional<std::pair<int, int>> pngSize(std::string_view bytes) {
  if (!startsWith(bytes, "\x89PNG\r\n\x1a\n")) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  std::pair<int, int> size{static_cast<int>(image.width), static_cast<int>(image.height)};
  png_image_free(&image);
  return size;
}

std::optional<Decoded> decodeJPEG(std::string_view bytes) {
  if (!startsWith(bytes, "\xff\xd8\xff")) return std::nullopt;
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegSilence;
  // Everything the jump can skip lives outside this frame's automatic objects with destructors.
  std::vector<unsigned char> rgb;
  Decoded d;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
  jpeg_read_header(&info, TRUE);
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1) d.orientation = exifOrientation(m->data, m->data_length);
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  d.width = static_cast<int>(info.output_width);
  d.height = static_cast<int>(info.output_height);
  rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * d.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  d.argb = PixelBuffer::allocate(static_cast<std::size_t>(d.width) * d.height);
  std::uint32_t* words = d.argb.data();
  for (std::size_t i = 0; i < d.argb.size(); ++i) {
    const unsigned char* p = rgb.data() + 3 * i;
    words[i] = 0xff000000u | p[0] << 16 | p[1] << 8 | p[2];
  }
  return d;
}

std::optional<Decoded> decodeWebP(std::string_view bytes) {
  if (bytes.size() < 12 || !startsWith(bytes, "RIFF") || bytes.substr(8, 4) != "WEBP") return std::nullopt;
  int w = 0, h = 0;
  auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!WebPGetInfo(data, bytes.size(), &w, &h) || w <= 0 || h <= 0) return std::nullopt;
  Decoded d;
  d.width = w;
  d.height = h;
  d.argb = PixelBuffer::allocate(static_cast<std::size_t>(w) * h);
  auto* out = reinterpret_cast<uint8_t*>(d.argb.data());
  std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  bool decoded = kLittleEndian
                     ? WebPDecodeBGRAInto(data, bytes.size(), out, rowBytes * h, static_cast<int>(rowBytes))
                     : WebPDecodeARGBInto(data, bytes.size(), out, rowBytes * h, static_cast<int>(rowBytes));
  if (!decoded) return std::nullopt;
  premultiply(d.argb.data(), d.argb.size());
  return d;
}

std::string encodePNG(const std::uint32_t* argb, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // Everything the jump can skip lives outside this frame's automatic objects with destructors.
  std::string out;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // Output grows as the compressor hands it over, so the picture is compressed once.
  png_set_write_fn(png, &out, appendToString, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  // Screens are mostly flat runs of one colour, which the compressor's own matching
  // already finds: unfiltered rows come out about as small, and choosing a filter for
  // every row took more than half the time of an encode.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  // Rows are handed over as native words; libpng reorders their bytes to RGBA.
  if constexpr (kLittleEndian) {
    png_set_bgr(png);
  } else {
    png_set_swap_alpha(png);
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = unpremultiplied(in[x]);
    png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string encodeJPEG(const std::uint32_t* argb, int width, int height, double quality) {
  if (width <= 0 || height <= 0) return {};
  // Premultiplied colour without its alpha is the colour over black.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    rgb[3 * i] = (argb[i] >> 16) & 0xff;
    rgb[3 * i + 1] = (argb[i] >> 8) & 0xff;
    rgb[3 * i + 2] = argb[i] & 0xff;
  }
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegSilence;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  jpeg_set_quality(&info, std::max(q, 1), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    unsigned char* row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace gfx::codecs
