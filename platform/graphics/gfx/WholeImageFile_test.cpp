/*
 * Checks isWholeImageFile against pictures encoded in memory, copies of them cut at chosen points,
 * a camera-style JPEG carrying a thumbnail, bytes of no image format, a missing path and a folder.
 * Each case is written over the same file in a temporary folder before the check reads it back.
 */
#include "gfx/WholeImageFile.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Image.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// Encodes a 4×4 lossless WebP in which every RGBA byte is 0x7f; the row stride is 4 pixels × 4
// bytes, and the encoder's buffer is copied out before WebPFree releases it.
std::string losslessWebP() {
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 0x7f);
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 4, 4, 4 * 4, &out);
  std::string bytes(reinterpret_cast<char*>(out), size);
  WebPFree(out);
  return bytes;
}

// A camera's JPEG: an Exif segment holding a thumbnail (a JPEG of its own, with its own end
// marker) ahead of the picture's scan.
std::string jpegWithThumbnail(const std::string& picture, const std::string& thumbnail) {
  // The APP1 length counts its own two bytes and the payload but not the FF E1 marker: a 500-byte
  // thumbnail gives 6 + 500 + 2 = 508, written high byte first. The segment goes right after the
  // picture's two-byte start marker.
  const std::string payload = std::string("Exif\0\0", 6) + thumbnail;
  const std::size_t length = payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  return picture.substr(0, 2) + segment + payload + picture.substr(2);
}

TEST(WholeImageFileTest, APictureIsWholeThroughItsFormatsOwnEnd) {
  const auto image = Image::filled(40, 30, 1, Color::rgb(200, 30, 30));
  const std::string jpeg = image->encodeJPEG(0.9);
  const std::string png = image->encodePNG();
  const std::string webp = losslessWebP();
  const std::string thumbnail = Image::filled(8, 8, 1, Color::rgb(0, 0, 200))->encodeJPEG(0.5);
  const std::string camera = jpegWithThumbnail(jpeg, thumbnail);
  // These checks pin down the byte layout the cut cases rely on: dropping 2 bytes removes exactly
  // the JPEG end marker, and dropping 4 from the PNG removes only the IEND chunk's CRC.
  ASSERT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
  ASSERT_EQ(png.substr(png.size() - 8, 4), "IEND");
  ASSERT_EQ(webp.substr(8, 4), "WEBP");
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  };
  // The camera JPEG cut after its thumbnail ends in the thumbnail's FF D9, yet is not whole: the
  // Exif segment's length steps over that marker to the file's end, where no next marker follows.
  const Case cases[] = {
      {"JPEG", jpeg, true},
      {"JPEG cut in its scan", jpeg.substr(0, jpeg.size() / 2), false},
      {"JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), false},
      {"JPEG cut in its headers", jpeg.substr(0, 40), false},
      {"JPEG with a trailer after its end", jpeg + std::string(300, '\x5a') + "\xFF\x00\xFF\xDA", true},
      {"camera JPEG", camera, true},
      {"camera JPEG cut right after its thumbnail", camera.substr(0, 4 + 6 + 2 + thumbnail.size()), false},
      {"PNG", png, true},
      {"PNG cut in its data", png.substr(0, png.size() / 2), false},
      {"PNG without the end of its IEND chunk", png.substr(0, png.size() - 4), false},
      {"WebP", webp, true},
      {"WebP cut", webp.substr(0, webp.size() - 1), false},
      {"text", "a picture already there", false},
      {"empty", "", false},
  };
  qltest::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / "picture";
    // The temporary stream is closed, and so flushed, at the end of this statement, before the
    // check opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(isWholeImageFile(file), c.whole);
  }
  EXPECT_FALSE(isWholeImageFile(folder / "missing.jpg"));
  // A folder is not a regular file, so it is not whole.
  EXPECT_FALSE(isWholeImageFile(folder.path()));
}

}  // namespace
}  // namespace gfx
