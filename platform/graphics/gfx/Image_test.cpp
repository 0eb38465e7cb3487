#include "gfx/Image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <webp/encode.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include "QuillorBuildPaths.h"

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Settings.h"
#include "gfx/PixelBuffer.h"

namespace gfx {
namespace {

// A 32×8 picture of 8-pixel columns (JPEG blocks): opaque red, green, blue and
// half-transparent white.
std::shared_ptr<Image> sample(double scale = 1) {
  std::vector<std::uint32_t> px;
  for (int y = 0; y < 8; ++y) {
    for (std::uint32_t c : {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0x80808080u}) px.insert(px.end(), 8, c);
  }
  return Image::fromPixels(32, 8, scale, px);
}

std::string webpOf(const Image& image) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      Color c = image.pixelColor(x, y);
      for (double v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(std::lround(v * 255)));
    }
  }
  std::uint8_t* out = nullptr;
  std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), image.pixelWidth(), image.pixelHeight(),
                                            image.pixelWidth() * 4, &out);
  std::string bytes(reinterpret_cast<char*>(out), size);
  WebPFree(out);
  return bytes;
}

void expectColorNear(Color a, Color b, double tolerance, const std::string& what) {
  EXPECT_NEAR(a.r, b.r, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.g, b.g, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.b, b.b, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.a, b.a, tolerance) << what << " " << toString(a);
}

// PNG stores straight colour; the words come back premultiplied again, each rounding
// worked by hand: (v * 255 + a / 2) / a out, (v * a + 127) / 255 back.
TEST(ImageTest, PNGRoundTripGivesBackThePixels) {
  const std::vector<std::uint32_t> words = {
      0xff102030u,  // opaque: unchanged
      0x80400000u,  // half: red 64 -> 128 -> 64
      0x40102030u,  // quarter: 16, 32, 48 -> 64, 128, 191 -> 16, 32, 48
      0x00000000u,  // transparent
      0x01ff0000u,  // colour above its alpha: clamped to 255 -> 1
      0x00123456u,  // transparent with colour: stored as zero
  };
  auto image = Image::fromPixels(3, 2, 1, words);
  std::string png = image->encodePNG();
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto decoded = Image::decode(png);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->pixelWidth(), 3);
  ASSERT_EQ(decoded->pixelHeight(), 2);
  std::vector<std::uint32_t> back(decoded->argbPixels(), decoded->argbPixels() + 6);
  EXPECT_EQ(back, (std::vector<std::uint32_t>{0xff102030u, 0x80400000u, 0x40102030u, 0x00000000u, 0x01010000u,
                                               0x00000000u}));
}

// A full-screen picture spans many compressed blocks: every row must come back.
TEST(ImageTest, PNGRoundTripOfAScreenSizedPicture) {
  std::vector<std::uint32_t> words(750 * 1334);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  auto decoded = Image::decode(Image::fromPixels(750, 1334, 2, words)->encodePNG());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelWidth(), 750);
  EXPECT_EQ(decoded->pixelHeight(), 1334);
  EXPECT_TRUE(std::equal(words.begin(), words.end(), decoded->argbPixels()));
}

TEST(ImageTest, DecodesEachFormatItEncodes) {
  auto original = sample();
  struct Case {
    std::string format;
    std::string bytes;
    double tolerance;
    bool keepsAlpha;
  } cases[] = {
      {"png", original->encodePNG(), 0.01, true},
      {"webp", webpOf(*original), 0.01, true},
      {"jpeg", original->encodeJPEG(1.0), 0.12, false},
  };
  for (const auto& c : cases) {
    auto decoded = Image::decode(c.bytes, 2);
    ASSERT_TRUE(decoded) << c.format;
    EXPECT_EQ(decoded->pixelWidth(), 32) << c.format;
    EXPECT_EQ(decoded->pixelHeight(), 8) << c.format;
    EXPECT_EQ(decoded->size(), (Size{16, 4})) << c.format;
    EXPECT_EQ(decoded->scale(), 2) << c.format;
    expectColorNear(decoded->pixelColor(4, 4), Color::red(), c.tolerance, c.format);
    expectColorNear(decoded->pixelColor(20, 4), Color::blue(), c.tolerance, c.format);
    if (c.keepsAlpha) {
      expectColorNear(decoded->pixelColor(28, 4), Color::white(1, 128 / 255.0), c.tolerance, c.format);
    } else {
      EXPECT_FALSE(decoded->hasAlpha()) << c.format;  // over black: half white is mid grey
      expectColorNear(decoded->pixelColor(28, 4), Color::white(128 / 255.0, 1), c.tolerance, c.format);
    }
  }
}

TEST(ImageTest, RejectsWhatItCannotRead) {
  for (std::string bytes : {std::string(), std::string("not an image"), std::string("\x89PNG\r\n\x1a\n trunc"),
                            std::string("\xff\xd8\xff\xe0 broken"), std::string("RIFF\0\0\0\0WEBPVP8 ", 16)}) {
    EXPECT_EQ(Image::decode(bytes), nullptr) << bytes.size();
  }
  EXPECT_EQ(Image::decodeFile("/nonexistent/file.png"), nullptr);
  EXPECT_EQ(Image::decodeFile("/tmp"), nullptr);  // a folder
}

TEST(ImageTest, APicturePreparedForDisplayIsMadeOnceOnAThreadOfItsOwn) {
  std::atomic<int> makes{0};
  std::promise<std::thread::id> madeOn;
  auto image = Image::made(2, 1, 1, [&] {
    if (makes++ == 0) madeOn.set_value(std::this_thread::get_id());
    return PixelBuffer::fromVector({0xff0000ffu, 0x80800000u});
  });
  image->prepareForDisplay();
  image->prepareForDisplay();  // once is enough
  auto future = madeOn.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
  EXPECT_EQ(image->pixelColor(0, 0), Color::rgb(0, 0, 255));
  EXPECT_EQ(image->pixelColor(1, 0), (Color{1, 0, 0, 128 / 255.0}));
  image->prepareForDisplay();  // made already: nothing to do
  EXPECT_EQ(makes, 1);
  // Pixels of their own need no making; an image may go while its pixels are being made.
  Image::filled(3, 3, 1, Color::rgb(0, 255, 0))->prepareForDisplay();
  Image::made(64, 64, 1, [] { return PixelBuffer(); })->prepareForDisplay();
}

TEST(ImageTest, JpegQualityTradesSizeForFidelity) {
  std::vector<std::uint32_t> px(64 * 64);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u & 0xffffff);
  auto noisy = Image::fromPixels(64, 64, 1, px);
  EXPECT_LT(noisy->encodeJPEG(0.2).size(), noisy->encodeJPEG(0.9).size());
  EXPECT_TRUE(Image::decode(noisy->encodeJPEG(0)));
}

TEST(ImageTest, FileScaleComesFromTheName) {
  const qltest::TemporaryFolder folder;
  const std::string dir = folder.path().string();
  struct Case {
    std::string name;
    double asked;
    double scale;
  } cases[] = {{"icon.png", 0, 1}, {"icon@2x.png", 0, 2}, {"icon@3x.png", 0, 3},
               {"Launch@2x~ipad.png", 0, 2}, {"icon@2x.png", 1, 1}};
  auto bytes = sample()->encodePNG();
  for (const auto& c : cases) {
    std::string path = dir + "/gfx-" + c.name;
    std::ofstream(path, std::ios::binary) << bytes;
    auto image = Image::decodeFile(path, c.asked);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->scale(), c.scale) << c.name;
    EXPECT_EQ(image->descriptor()["path"], path);
    std::remove(path.c_str());
  }
}

// A PNG read from a file is decoded when its pixels are first asked for: the same pixels
// as decoding at once, and a file damaged after a sound header shows as transparent.
TEST(ImageTest, FilePixelsComeOnFirstUse) {
  const qltest::TemporaryFolder folder;
  auto readBack = [&folder](const std::string& bytes) {
    const std::string path = (folder / "gfx-lazy.png").string();
    std::ofstream(path, std::ios::binary) << bytes;
    auto image = Image::decodeFile(path);
    std::remove(path.c_str());
    return image;
  };
  std::vector<std::uint32_t> words = {0xff102030u, 0x80400000u, 0x00000000u, 0xffffffffu, 0x40102030u, 0xff00ff00u};
  std::string png = Image::fromPixels(3, 2, 1, words)->encodePNG();
  auto image = readBack(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{3, 2}));
  EXPECT_EQ(std::vector<std::uint32_t>(image->argbPixels(), image->argbPixels() + 6), words);

  // Keep every chunk before the pixel data, garble the pixel data.
  std::string damaged = png;
  std::size_t data = damaged.find("IDAT") + 4;
  std::fill(damaged.begin() + data, damaged.end() - 12, '\x5a');
  auto garbled = readBack(damaged);
  ASSERT_TRUE(garbled);
  EXPECT_EQ(garbled->size(), (Size{3, 2}));
  EXPECT_EQ(std::vector<std::uint32_t>(garbled->argbPixels(), garbled->argbPixels() + 6),
            std::vector<std::uint32_t>(6, 0u));
  EXPECT_EQ(garbled->encodePNG().substr(1, 3), "PNG");
}

// The orientation tag of a JPEG is read into the image, and turns its size.
TEST(ImageTest, JpegOrientationTagTurnsTheSize) {
  std::string jpeg = sample()->encodeJPEG(0.9);
  // A little-endian Exif block with one entry: orientation 6 (turn right to show).
  std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
  std::string segment = "\xff\xe1";
  segment += static_cast<char>((exif.size() + 2) >> 8);
  segment += static_cast<char>((exif.size() + 2) & 0xff);
  jpeg.insert(2, segment + exif);
  auto image = Image::decode(jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->orientation(), ImageOrientation::Right);
  EXPECT_EQ(image->size(), (Size{8, 32}));
  EXPECT_EQ(image->pixelWidth(), 32);
}

TEST(ImageTest, VariantsShareSizeAndKeepTheirOwnSettings) {
  auto image = sample(2);
  auto stretchy = image->resizable({1, 1, 0, 0}, ImageResizingMode::Stretch);
  EXPECT_TRUE(stretchy->isResizable());
  EXPECT_EQ(stretchy->capInsets(), (EdgeInsets{1, 1, 0, 0}));
  EXPECT_EQ(stretchy->resizingMode(), ImageResizingMode::Stretch);
  EXPECT_EQ(stretchy->size(), image->size());
  EXPECT_FALSE(image->isResizable());
  EXPECT_EQ(image->withOrientation(ImageOrientation::Left)->size(), (Size{4, 16}));
  EXPECT_EQ(Image::filled(2, 2, 1, Color::red())->pixelColor(1, 1), Color::red());
  EXPECT_EQ(Image::fromPixels(2, 2, 1, {1, 2, 3}), nullptr);
}

std::string hostilePicturePath(const std::string& name) {
  return std::string(QUILLOR_TEST_SOURCE_DIR) + "/tests/fixtures/hostile-pictures/" + name;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// While alive, pictures of more than `pixels` are refused; the settings before come back after.
class PixelLimit {
 public:
  explicit PixelLimit(std::uint64_t pixels) : before_(fnd::Settings::shared()) {
    fnd::Settings settings = before_;
    settings.maxPicturePixels = pixels;
    fnd::Settings::override(settings);
  }
  ~PixelLimit() { fnd::Settings::override(before_); }
  PixelLimit(const PixelLimit&) = delete;
  PixelLimit& operator=(const PixelLimit&) = delete;

 private:
  fnd::Settings before_;
};

// What `decode` came to in a child process whose address space may grow by 256 MB at most,
// so that a decoder allocating a bomb's pixels runs out there: "refused" (it gave nothing),
// "decoded", "threw" (which ends the app), or the signal that ended the child.
std::string decodedWithLittleMemory(const std::function<bool()>& decode) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
  pid_t child = fork();
  if (child == 0) {
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    int code = 2;
    try {
      code = decode() ? 1 : 0;
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  const char* outcomes[] = {"refused", "decoded", "threw"};
  return WEXITSTATUS(status) <= 2 ? outcomes[WEXITSTATUS(status)] : "exit " + std::to_string(WEXITSTATUS(status));
}

// Headers that claim more pixels than the limit are refused before anything is allocated:
// the pictures come from other people, and each of these asked for a gigabyte or more.
TEST(ImageTest, PicturesAboveThePixelLimitAreRefusedUnallocated) {
  const PixelLimit limit(25000000);
  for (const char* name : {"png-1000000x1000000.png", "jpeg-23456x23456.jpg", "webp-16000x16000.webp"}) {
    SCOPED_TRACE(name);
    const std::string path = hostilePicturePath(name);
    const std::string bytes = fileBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(decodedWithLittleMemory([&] { return Image::decode(bytes) != nullptr; }), "refused");
    // A file's picture is read when first drawn: it is refused at once all the same.
    EXPECT_EQ(decodedWithLittleMemory([&] {
                auto image = Image::decodeFile(path);
                return image && image->argbPixels();
              }),
              "refused");
  }
}

// At 120 pixels: 10 × 12 and 120 × 1 are read, 11 × 11 and 121 × 1 refused, in every format
// and from a file as from bytes.
TEST(ImageTest, APictureOfExactlyThePixelLimitIsReadAndOnePixelMoreIsRefused) {
  const PixelLimit limit(120);
  const qltest::TemporaryFolder folder;
  struct Case {
    int width;
    int height;
    bool read;
  } cases[] = {{10, 12, true}, {120, 1, true}, {11, 11, false}, {121, 1, false}};
  for (const auto& c : cases) {
    auto picture = Image::filled(c.width, c.height, 1, Color::red());
    const std::pair<const char*, std::string> files[] = {
        {"png", picture->encodePNG()}, {"jpeg", picture->encodeJPEG(0.9)}, {"webp", webpOf(*picture)}};
    for (const auto& [format, bytes] : files) {
      SCOPED_TRACE(std::string(format) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
      auto decoded = Image::decode(bytes);
      EXPECT_EQ(decoded != nullptr, c.read);
      if (decoded) EXPECT_EQ(decoded->size(), (Size{static_cast<double>(c.width), static_cast<double>(c.height)}));
      const std::string path = (folder / (std::string("gfx-limit.") + format)).string();
      std::ofstream(path, std::ios::binary) << bytes;
      auto fromFile = Image::decodeFile(path);
      std::remove(path.c_str());
      EXPECT_EQ(fromFile != nullptr, c.read);
      if (fromFile) expectColorNear(fromFile->pixelColor(c.width - 1, c.height - 1), Color::red(), 0.02, format);
    }
  }
}

// With the limit lifted, pixels memory cannot hold make a failed decode, never an exception.
TEST(ImageTest, PixelsMemoryCannotHoldAreAFailedDecode) {
  const PixelLimit limit(std::uint64_t{1} << 40);
  for (const char* name : {"png-1000000x1000000.png", "jpeg-23456x23456.jpg", "webp-16000x16000.webp"}) {
    SCOPED_TRACE(name);
    const std::string bytes = fileBytes(hostilePicturePath(name));
    EXPECT_EQ(decodedWithLittleMemory([&] { return Image::decode(bytes) != nullptr; }), "refused");
  }
  EXPECT_EQ(PixelBuffer::allocate(std::size_t{1} << 46).size(), 0u);       // 256 TiB
  EXPECT_EQ(PixelBuffer::allocate(SIZE_MAX / 4 + 1).data(), nullptr);       // bytes beyond size_t
}

// A 1600 × 1200 JPEG whose left half is red, asked for at sizes it can be reduced to by its
// DCT: the most reduction that leaves both sides at least the size asked for.
TEST(ImageTest, AJpegComesReducedToNoLessThanTheSizeNeeded) {
  const PixelLimit limit(25000000);
  std::vector<std::uint32_t> words;
  for (int y = 0; y < 1200; ++y) {
    words.insert(words.end(), 800, 0xffff0000u);
    words.insert(words.end(), 800, 0xff0000ffu);
  }
  const std::string jpeg = Image::fromPixels(1600, 1200, 1, words)->encodeJPEG(0.9);
  struct Case {
    Size needed;
    Size decoded;
  } cases[] = {
      {{0, 0}, {1600, 1200}},      // the whole picture
      {{200, 150}, {200, 150}},    // an eighth
      {{100, 40}, {200, 150}},     // an eighth at most
      {{200, 151}, {400, 300}},    // a quarter
      {{800, 600}, {800, 600}},    // a half
      {{801, 600}, {1600, 1200}},  // a half is too small
      {{4000, 4000}, {1600, 1200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toString(c.needed));
    auto image = Image::decode(jpeg, 1, c.needed);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), c.decoded);
    expectColorNear(image->pixelColor(0, 0), Color::red(), 0.05, "left");
    expectColorNear(image->pixelColor(image->pixelWidth() - 1, 0), Color::blue(), 0.05, "right");
  }
  // The size needed is upright: a picture stored sideways turns it.
  std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
  std::string sideways = jpeg;
  sideways.insert(2, std::string("\xff\xe1\0\x22", 4) + exif);
  auto turned = Image::decode(sideways, 1, {150, 200});
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->pixelWidth(), 200);
  EXPECT_EQ(turned->size(), (Size{150, 200}));
  // Other formats come whole; so does a file.
  EXPECT_EQ(Image::decode(Image::fromPixels(1600, 1200, 1, words)->encodePNG(), 1, {200, 150})->size(),
            (Size{1600, 1200}));
  const qltest::TemporaryFolder folder;
  const std::string path = (folder / "gfx-reduced.jpg").string();
  std::ofstream(path, std::ios::binary) << jpeg;
  auto fromFile = Image::decodeFile(path, 1, {200, 200});
  std::remove(path.c_str());
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->size(), (Size{400, 300}));
}

}  // namespace
}  // namespace gfx
