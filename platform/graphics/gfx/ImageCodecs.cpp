#include "gfx/ImageCodecs.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace gfx::codecs {

namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// The byte order in which each pixel is one native 0xAARRGGBB word.
constexpr png_uint_32 kWordOrderFormat = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

constexpr int kDeflateWindowBits = 15;
constexpr std::size_t kDeflateWindow = std::size_t{1} << kDeflateWindowBits;
// A band is worth a thread of its own from about a millisecond of compressing up: below
// that, starting the thread costs more than it saves.
constexpr std::size_t kMinPngBandBytes = 256 * 1024;
// Beyond this many, bands gain little and each adds a seam and a thread.
constexpr std::size_t kMaxPngBands = 8;
// Straight row bytes a band converts before handing them to the compressor.
constexpr std::size_t kRowsBufferBytes = 16 * 1024;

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

// Bytes of one PNG row: its filter type, then RGBA.
std::size_t pngRowBytes(int width) { return 1 + 4 * static_cast<std::size_t>(width); }

// Rows [first, last) as PNG stores them: each unfiltered (type 0), straight RGBA.
// Screens are mostly flat runs of one colour, which the compressor's own matching already
// finds: unfiltered rows come out about as small, and choosing a filter for every row took
// more than half the time of an encode.
void writePngRows(const std::uint32_t* argb, int width, int first, int last, unsigned char* out) {
  for (int y = first; y < last; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * width;
    *out++ = 0;
    for (int x = 0; x < width; ++x, out += 4) {
      std::uint32_t px = unpremultiplied(in[x]);
      out[0] = static_cast<unsigned char>(px >> 16);
      out[1] = static_cast<unsigned char>(px >> 8);
      out[2] = static_cast<unsigned char>(px);
      out[3] = static_cast<unsigned char>(px >> 24);
    }
  }
}

// Where a band's compressor takes its memory: a slice of one block the calling thread
// allocated for all bands, so the helper threads allocate nothing. A thread that allocates
// gets an allocator arena of its own, mapped afresh in every process, and on a virtual
// machine each mapping and first touch cost about as much as the thread saved.
struct BandArena {
  unsigned char* begin = nullptr;
  unsigned char* next = nullptr;
  unsigned char* end = nullptr;
};

voidpf bandArenaAlloc(voidpf opaque, uInt items, uInt size) {
  auto* arena = static_cast<BandArena*>(opaque);
  std::size_t bytes = static_cast<std::size_t>(items) * size;
  std::size_t rounded = (bytes + 63) & ~std::size_t{63};
  if (rounded > static_cast<std::size_t>(arena->end - arena->next)) return std::malloc(bytes);
  void* p = arena->next;
  arena->next += rounded;
  return p;
}

void bandArenaFree(voidpf opaque, voidpf address) {
  auto* arena = static_cast<BandArena*>(opaque);
  auto* p = static_cast<unsigned char*>(address);
  if (p < arena->begin || p >= arena->end) std::free(address);
}

// What zlib 1.2 takes for a deflate stream of a 32 KiB window at memory level 8: its state,
// window, chains, hash heads and pending buffer. More is taken from malloc.
constexpr std::size_t kDeflateArenaBytes = 8 * 1024 + 4 * 64 * 1024 + 5 * 64;

// Rows [first, last) compressed alone into `out`: raw deflate data that continues the
// stream of the rows before it, and the Adler-32 of its own row bytes.
struct DeflateBand {
  int first = 0;
  int last = 0;
  BandArena arena;
  unsigned char* rows = nullptr;
  std::size_t rowsCapacity = 0;
  unsigned char* out = nullptr;
  std::size_t outCapacity = 0;
  std::size_t written = 0;
  uLong adler = 1;
  bool ok = false;
};

struct DeflateStream {
  z_stream z{};
  bool open = false;
  ~DeflateStream() {
    if (open) deflateEnd(&z);
  }
};

// Rows before `first` that hold the 32 KiB a band's compressor looks back into.
int dictionaryRows(int first, std::size_t rowBytes) {
  return static_cast<int>(std::min<std::size_t>(first, (kDeflateWindow + rowBytes - 1) / rowBytes));
}

// Rows a band converts at once: the band's straight bytes never exist whole.
int rowsAtOnce(std::size_t rowBytes) { return static_cast<int>(std::max<std::size_t>(1, kRowsBufferBytes / rowBytes)); }

// Compresses a band the way one pass over the whole picture would go on from the row
// before: primed with the 32 KiB before it, so matches reaching back across the seam are
// still found and the size stays that of one pass; ended on a byte boundary (sync flush)
// so the next band's data follows directly, or finished when it is the last.
void deflateBand(const std::uint32_t* argb, int width, int height, DeflateBand& band) {
  const std::size_t rowBytes = pngRowBytes(width);
  DeflateStream stream;
  z_stream& z = stream.z;
  z.zalloc = bandArenaAlloc;
  z.zfree = bandArenaFree;
  z.opaque = &band.arena;
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -kDeflateWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return;
  }
  stream.open = true;
  if (band.first > 0) {
    int rows = dictionaryRows(band.first, rowBytes);
    std::size_t size = static_cast<std::size_t>(rows) * rowBytes;
    writePngRows(argb, width, band.first - rows, band.first, band.rows);
    std::size_t keep = std::min(size, kDeflateWindow);
    if (deflateSetDictionary(&z, band.rows + size - keep, static_cast<uInt>(keep)) != Z_OK) return;
  }
  z.next_out = band.out;
  z.avail_out = static_cast<uInt>(std::min<std::size_t>(band.outCapacity, UINT_MAX));
  const int step = rowsAtOnce(rowBytes);
  for (int y = band.first; y < band.last; y += step) {
    int end = std::min(band.last, y + step);
    std::size_t size = static_cast<std::size_t>(end - y) * rowBytes;
    writePngRows(argb, width, y, end, band.rows);
    band.adler = adler32_z(band.adler, band.rows, size);
    z.next_in = band.rows;
    z.avail_in = static_cast<uInt>(size);
    int flush = end < band.last ? Z_NO_FLUSH : band.last == height ? Z_FINISH : Z_SYNC_FLUSH;
    int status = deflate(&z, flush);
    // The room is the compressor's own bound for the band, so running out is a fault.
    if (status == Z_STREAM_ERROR || z.avail_in != 0 || z.avail_out == 0) return;
    if (flush == Z_FINISH && status != Z_STREAM_END) return;
  }
  band.written = static_cast<std::size_t>(z.next_out - band.out);
  band.ok = true;
}

void appendBigEndian(std::string& out, std::uint32_t v) {
  const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                        static_cast<char>(v)};
  out.append(bytes, 4);
}

// Appends a chunk whose data is `pieces` in order; false when they are more than a chunk
// may hold.
bool appendChunk(std::string& out, std::string_view type, std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (auto piece : pieces) size += piece.size();
  if (size > 0x7fffffffu) return false;
  appendBigEndian(out, static_cast<std::uint32_t>(size));
  out.append(type);
  uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(type.data()), type.size());
  for (auto piece : pieces) {
    if (piece.empty()) continue;  // a null buffer would restart the CRC
    out.append(piece);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size());
  }
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
  return true;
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

namespace {

bool withinLimit(std::uint64_t width, std::uint64_t height, const DecodeOptions& options) {
  return width > 0 && height > 0 && width * height <= options.maxPixels;
}

// The reduction of a JPEG of width × height (as stored) to 1/8, 1/4, 1/2 or none: the most
// that still leaves each side at least what the caller needs.
unsigned jpegReduction(unsigned width, unsigned height, const DecodeOptions& options, ImageOrientation orientation) {
  double neededWidth = options.neededPixels.width, neededHeight = options.neededPixels.height;
  if (neededWidth <= 0 || neededHeight <= 0) return 1;
  const bool sideways = orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
                        orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
  if (sideways) std::swap(neededWidth, neededHeight);
  for (unsigned denominator : {8u, 4u, 2u}) {
    // libjpeg rounds a reduced side up.
    const unsigned reducedWidth = (width + denominator - 1) / denominator;
    const unsigned reducedHeight = (height + denominator - 1) / denominator;
    if (reducedWidth >= neededWidth && reducedHeight >= neededHeight) return denominator;
  }
  return 1;
}

}  // namespace

std::optional<Decoded> decodePNG(std::string_view bytes, const DecodeOptions& options) {
  if (!startsWith(bytes, "\x89PNG\r\n\x1a\n")) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  Decoded d;
  if (withinLimit(image.width, image.height, options)) {
    d.argb = PixelBuffer::allocate(static_cast<std::size_t>(image.width) * image.height);
  }
  if (d.argb.size() == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = kWordOrderFormat;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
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

std::optional<Decoded> decodeJPEG(std::string_view bytes, const DecodeOptions& options) {
  if (!startsWith(bytes, "\xff\xd8\xff")) return std::nullopt;
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegSilence;
  // Everything the jump can skip lives outside this frame's automatic objects with destructors.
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
  if (!withinLimit(info.image_width, info.image_height, options)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1) d.orientation = exifOrientation(m->data, m->data_length);
  }
  info.scale_num = 1;
  info.scale_denom = jpegReduction(info.image_width, info.image_height, options, d.orientation);
  // Straight into the picture's own words, alpha opaque: no bytes of another layout first.
  info.out_color_space = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_calc_output_dimensions(&info);
  d.argb = PixelBuffer::allocate(static_cast<std::size_t>(info.output_width) * info.output_height);
  if (d.argb.size() == 0) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_start_decompress(&info);
  d.width = static_cast<int>(info.output_width);
  d.height = static_cast<int>(info.output_height);
  while (info.output_scanline < info.output_height) {
    auto* row = reinterpret_cast<unsigned char*>(d.argb.data() + static_cast<std::size_t>(info.output_scanline) * d.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return d;
}

std::optional<Decoded> decodeWebP(std::string_view bytes, const DecodeOptions& options) {
  if (bytes.size() < 12 || !startsWith(bytes, "RIFF") || bytes.substr(8, 4) != "WEBP") return std::nullopt;
  int w = 0, h = 0;
  auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!WebPGetInfo(data, bytes.size(), &w, &h) || w <= 0 || h <= 0) return std::nullopt;
  if (!withinLimit(static_cast<unsigned>(w), static_cast<unsigned>(h), options)) return std::nullopt;
  Decoded d;
  d.width = w;
  d.height = h;
  d.argb = PixelBuffer::allocate(static_cast<std::size_t>(w) * h);
  if (d.argb.size() == 0) return std::nullopt;
  auto* out = reinterpret_cast<uint8_t*>(d.argb.data());
  std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  bool decoded = kLittleEndian
                     ? WebPDecodeBGRAInto(data, bytes.size(), out, rowBytes * h, static_cast<int>(rowBytes))
                     : WebPDecodeARGBInto(data, bytes.size(), out, rowBytes * h, static_cast<int>(rowBytes));
  if (!decoded) return std::nullopt;
  premultiply(d.argb.data(), d.argb.size());
  return d;
}

int pngBandCount(std::size_t pictureBytes, unsigned cores) {
  std::size_t bands = std::min<std::size_t>({pictureBytes / kMinPngBandBytes, cores, kMaxPngBands});
  return static_cast<int>(std::max<std::size_t>(bands, 1));
}

std::string encodePNG(const std::uint32_t* argb, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::size_t pictureBytes = static_cast<std::size_t>(height) * pngRowBytes(width);
  return encodePNGInBands(argb, width, height, pngBandCount(pictureBytes, std::thread::hardware_concurrency()));
}

namespace {

// The file of a picture in `bands` bands (1 to `height`); throws only bad_alloc.
std::string writePNG(const std::uint32_t* argb, int width, int height, int bands) {
  const std::size_t rowBytes = pngRowBytes(width);
  auto roundUp = [](std::size_t n) { return (n + 63) & ~std::size_t{63}; };
  std::vector<DeflateBand> work(static_cast<std::size_t>(bands));
  std::size_t blockBytes = 0;
  for (int i = 0; i < bands; ++i) {
    DeflateBand& band = work[i];
    band.first = static_cast<int>(static_cast<std::int64_t>(height) * i / bands);
    band.last = static_cast<int>(static_cast<std::int64_t>(height) * (i + 1) / bands);
    int rows = std::max(dictionaryRows(band.first, rowBytes), std::min(rowsAtOnce(rowBytes), band.last - band.first));
    band.rowsCapacity = roundUp(static_cast<std::size_t>(rows) * rowBytes);
    // compressBound is deflate's own bound plus a zlib wrapper of 6 bytes, which covers
    // the few bytes a sync flush adds.
    band.outCapacity = roundUp(compressBound(static_cast<uLong>((band.last - band.first) * rowBytes)) + 64);
    blockBytes += kDeflateArenaBytes + band.rowsCapacity + band.outCapacity;
  }
  // Uninitialised: every byte that is read was written first, and untouched pages cost nothing.
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[blockBytes]);
  if (!block) return {};
  unsigned char* at = block.get();
  for (auto& band : work) {
    band.arena = {at, at, at + kDeflateArenaBytes};
    band.rows = at + kDeflateArenaBytes;
    band.out = band.rows + band.rowsCapacity;
    at = band.out + band.outCapacity;
  }
  {
    auto deflateOne = [&](int band) { deflateBand(argb, width, height, work[band]); };
    std::vector<std::jthread> helpers;
    for (int band = 1; band < bands; ++band) {
      try {
        helpers.emplace_back(deflateOne, band);
      } catch (const std::exception&) {
        deflateOne(band);  // no thread to be had: the band is still due
      }
    }
    deflateOne(0);
  }  // joins every helper
  std::size_t total = 8 + 25 + 13 + 12 + 6;
  for (const auto& band : work) {
    if (!band.ok) return {};
    total += band.written + 12;
  }
  std::string out;
  out.reserve(total);
  out.append("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(width));
  appendBigEndian(header, static_cast<std::uint32_t>(height));
  header.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, filter method 0, not interlaced
  appendChunk(out, "IHDR", {header});
  appendChunk(out, "sRGB", {std::string_view("\x00", 1)});  // perceptual intent
  // One zlib stream over all bands: its header, the bands' raw deflate data in order, and
  // the Adler-32 of the whole, which the bands' own sums give without another pass.
  uLong adler = work[0].adler;
  for (std::size_t i = 1; i < work.size(); ++i) {
    auto bandBytes = static_cast<std::size_t>(work[i].last - work[i].first) * rowBytes;
    adler = adler32_combine(adler, work[i].adler, static_cast<z_off_t>(bandBytes));
  }
  std::string trailer;
  appendBigEndian(trailer, static_cast<std::uint32_t>(adler));
  for (std::size_t i = 0; i < work.size(); ++i) {
    std::string_view lead = i == 0 ? std::string_view("\x78\x9c", 2) : std::string_view();
    std::string_view tail = i + 1 == work.size() ? std::string_view(trailer) : std::string_view();
    std::string_view data(reinterpret_cast<const char*>(work[i].out), work[i].written);
    if (!appendChunk(out, "IDAT", {lead, data, tail})) return {};
  }
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::string encodePNGInBands(const std::uint32_t* argb, int width, int height, int bands) {
  if (width <= 0 || height <= 0) return {};
  try {
    return writePNG(argb, width, height, std::clamp(bands, 1, height));
  } catch (const std::bad_alloc&) {
    return {};
  }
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
