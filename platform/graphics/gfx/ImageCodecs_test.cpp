#include "gfx/ImageCodecs.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace gfx::codecs {
namespace {

std::uint32_t codecsTestBigEndian(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

struct CodecsTestChunk {
  std::string type;
  std::string data;
  bool crcRight = false;
};

// The chunks after the signature, each with whether its CRC is that of its type and data.
// Bytes after the last whole chunk show as a chunk of type "rest".
std::vector<CodecsTestChunk> codecsTestChunks(const std::string& png) {
  std::vector<CodecsTestChunk> chunks;
  std::size_t at = 8;
  while (at < png.size()) {
    std::uint32_t size = at + 12 <= png.size() ? codecsTestBigEndian(png, at) : 0;
    if (at + 12 > png.size() || at + 12 + size > png.size()) {
      chunks.push_back({"rest", png.substr(at), false});
      break;
    }
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), size + 4);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, size), crc == codecsTestBigEndian(png, at + 8 + size)});
    at += 12 + size;
  }
  return chunks;
}

struct CodecsTestInflated {
  int status = Z_OK;
  std::string bytes;
};

// Inflates a zlib stream, its Adler-32 checked: Z_STREAM_END only when it is whole and sound.
CodecsTestInflated codecsTestInflate(const std::string& stream) {
  CodecsTestInflated out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {Z_STREAM_ERROR, {}};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::vector<char> buffer(1 << 16);
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    out.status = inflate(&z, Z_NO_FLUSH);
    out.bytes.append(buffer.data(), buffer.size() - z.avail_out);
  } while (out.status == Z_OK);
  inflateEnd(&z);
  return out;
}

// Straight RGBA bytes as libpng reads them, or nothing when it cannot.
std::vector<unsigned char> codecsTestStraightRGBA(const std::string& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  return rgba;
}

// Premultiplied words of every kind a screen has, in patches of 7 × 5: transparent,
// one opaque colour, half-transparent colours and opaque noise.
std::vector<std::uint32_t> codecsTestPicture(int width, int height) {
  std::vector<std::uint32_t> words;
  words.reserve(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(height); ++y) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
      switch ((x / 7 + y / 5) % 4) {
        case 0: words.push_back(0); break;
        case 1: words.push_back(0xff3366ccu); break;
        case 2: words.push_back(0x80000000u | (x * 3 % 129) << 16 | (y * 5 % 129) << 8 | (x + y) % 129); break;
        default: words.push_back(0xff000000u | ((x * 2654435761u) ^ (y * 40503u)) >> 8); break;
      }
    }
  }
  return words;
}

// However many bands the rows are cut into, the file is sound to the byte (every CRC, one
// zlib stream whose Adler-32 holds) and gives back exactly the words it was made of: at
// and around the seams, a row wider than the 32 KiB the compressor looks back, bands
// smaller than that, and more bands than rows.
TEST(ImageCodecsTest, EveryBandCountGivesASoundFileOfTheSamePixels) {
  struct Case {
    int width;
    int height;
    int bands;
  } cases[] = {
      {1, 1, 1},       {1, 1, 8},          // one pixel: one band whatever is asked
      {3, 3, 3},       {3, 3, 8},          // a band a row
      {1, 20000, 8},                       // one column: each band 12.5 KB, less than the look-back
      {10000, 3, 2},   {10000, 3, 3},      // a row of 40001 bytes, wider than the look-back
      {750, 1334, 1},  {750, 1334, 7},     // a screen: one band, and bands of 190 and 191 rows
      {750, 1334, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.bands);
    const auto words = codecsTestPicture(c.width, c.height);
    const std::string png = encodePNGInBands(words.data(), c.width, c.height, c.bands);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    auto chunks = codecsTestChunks(png);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    std::string header = chunks[0].data;
    EXPECT_EQ(codecsTestBigEndian(header, 0), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(codecsTestBigEndian(header, 4), static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(header.substr(8), std::string("\x08\x06\x00\x00\x00", 5));
    EXPECT_EQ(chunks[1].type, "sRGB");
    EXPECT_EQ(chunks[1].data, std::string("\x00", 1));
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_EQ(chunks.back().data, "");
    std::string stream;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_TRUE(chunks[i].crcRight) << chunks[i].type << " " << i;
      if (i >= 2 && i + 1 < chunks.size()) {
        EXPECT_EQ(chunks[i].type, "IDAT") << i;
        stream += chunks[i].data;
      }
    }

    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream.substr(0, 2), "\x78\x9c");  // deflate, 32 KiB window, default level
    auto inflated = codecsTestInflate(stream);
    EXPECT_EQ(inflated.status, Z_STREAM_END);
    ASSERT_EQ(inflated.bytes.size(), static_cast<std::size_t>(c.height) * (1 + 4 * c.width));

    auto decoded = decodePNG(png, {.maxPixels = 25000000});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), decoded->argb.begin(), decoded->argb.end()));
  }
}

// Straight colour as libpng reads it, worked out by hand from the premultiplied words
// ((v * 255 + a / 2) / a), in the first band and the last of a screen in eight.
TEST(ImageCodecsTest, AScreenInBandsReadsBackAsStraightColour) {
  const auto words = codecsTestPicture(750, 1334);
  auto rgba = codecsTestStraightRGBA(encodePNGInBands(words.data(), 750, 1334, 8));
  ASSERT_EQ(rgba.size(), 750u * 1334 * 4);
  struct Case {
    int x;
    int y;
    std::vector<int> straight;
  } cases[] = {
      {0, 0, {0, 0, 0, 0}},               // transparent
      {7, 0, {0x33, 0x66, 0xcc, 255}},    // opaque
      {14, 0, {84, 0, 28, 128}},          // 0x802a000e: 42 -> 84, 14 -> 28
      {28, 1333, {167, 171, 141, 128}},   // 0x80545647: 84 -> 167, 86 -> 171, 71 -> 141
      {21, 1333, {0x33, 0x66, 0xcc, 255}},
      {16, 1333, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(c.y) * 750 + c.x) * 4];
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), c.straight) << c.x << ", " << c.y;
  }
}

TEST(ImageCodecsTest, AnEmptySizeGivesNoFile) {
  const std::uint32_t word = 0xff000000u;
  for (auto [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-1, 3}, {3, -1}}) {
    EXPECT_EQ(encodePNG(&word, width, height), "") << width << " x " << height;
    EXPECT_EQ(encodePNGInBands(&word, width, height, 4), "") << width << " x " << height;
  }
}

// A band takes at least 256 KiB of row bytes, one a core, eight at most.
TEST(ImageCodecsTest, BandCountFollowsSizeAndCores) {
  struct Case {
    std::size_t bytes;
    unsigned cores;
    int bands;
  } cases[] = {
      {101, 8, 1},                       // an icon stays on the calling thread
      {524287, 8, 1}, {524288, 8, 2},    // two bands from 512 KiB
      {4002001, 8, 8},                   // a 750 × 1334 screen
      {4002001, 4, 4}, {4002001, 64, 8},
      {4002001, 0, 1},                   // cores unknown
      {4002001, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pngBandCount(c.bytes, c.cores), c.bands) << c.bytes << " on " << c.cores;
  }
}

}  // namespace
}  // namespace gfx::codecs
