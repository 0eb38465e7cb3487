#include "kit/Image+SimOverlay.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"

namespace {

std::vector<std::uint32_t> simOverlayWords(const gfx::Image& image) {
  const std::uint32_t* words = image.argbPixels();
  return {words, words + static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight()};
}

TEST(ImageSimOverlayTest, TheColourTakesTheShapeAndEdgesOfThePicture) {
  // 1 × 1 pt at scale 2: opaque black, grey at alpha 128, clear, opaque white.
  auto icon = gfx::Image::fromPixels(2, 2, 2, {0xFF000000, 0x80404040, 0x00000000, 0xFFFFFFFF});
  struct Case {
    const char* name;
    gfx::Color color;
    std::vector<std::uint32_t> words;  // premultiplied ARGB
  };
  const Case cases[] = {
      {"red", gfx::Color::rgb(255, 0, 0), {0xFFFF0000, 0x80800000, 0x00000000, 0xFFFF0000}},
      // Alpha 0.5: 127.5 rounds to 128; at the half-covered pixel 0.5 × 128/255 × 255 = 64.
      {"half-transparent blue", gfx::Color::rgb(0, 0, 255, 0.5), {0x80000080, 0x40000040, 0x00000000, 0x80000080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto painted = maskImageWithColor(*icon, c.color);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->size(), (gfx::Size{1, 1}));
    EXPECT_EQ(painted->scale(), 2);
    EXPECT_EQ(simOverlayWords(*painted), c.words);
  }
  // The receiver is left as it was.
  EXPECT_EQ(simOverlayWords(*icon), (std::vector<std::uint32_t>{0xFF000000, 0x80404040, 0x00000000, 0xFFFFFFFF}));
}

TEST(ImageSimOverlayTest, AnImageWithoutPixelsGivesAnEmptyOne) {
  auto painted = maskImageWithColor(*gfx::Image::empty(), gfx::Color::rgb(255, 0, 0));
  ASSERT_TRUE(painted);
  EXPECT_EQ(painted->size(), (gfx::Size{0, 0}));
}

// A picture of 40000 × 40000 whose own pixels are clear pages that cost nothing, painted in
// a child process that may take 256 MB more address space than it holds: the 6.4 GB of new
// pixels cannot be had, whatever the machine's overcommit rule.
TEST(ImageSimOverlayTest, PixelsMemoryCannotHoldGiveNoImage) {
  auto huge = gfx::Image::made(40000, 40000, 1, [] { return gfx::PixelBuffer(); });
  ASSERT_TRUE(huge);
  ASSERT_TRUE(huge->argbPixels());
  const pid_t child = fork();
  if (child == 0) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
    const rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    _exit(maskImageWithColor(*huge, gfx::Color::rgb(255, 0, 0)) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an image came back";
}

}  // namespace
