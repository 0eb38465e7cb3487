/*
 * Tests convolve on three-pixel strips, each kernel run once as a row and once as a column, and
 * checks the errors it returns for bad input.
 */
#include "imagefilters/Convolution.h"

#include <gtest/gtest.h>

namespace imagefilters {
namespace {

// Opaque pixels whose blue bytes are the given values, in a row or a column.
ArgbBuffer convolutionStrip(std::vector<std::uint32_t> blues, bool vertical) {
  // Only blue and alpha are set; red and green stay 0, so their sums stay 0 whatever the kernel.
  ArgbBuffer buffer(vertical ? 1 : static_cast<int>(blues.size()), vertical ? static_cast<int>(blues.size()) : 1);
  for (std::size_t i = 0; i < blues.size(); ++i) buffer.words[i] = 0xFF000000u | blues[i];
  return buffer;
}

// The kernel is three weights, read as 1 × 3 or 3 × 1; expectedBlues are the blue bytes, alpha
// 0xFF added in the test.
struct ConvolutionCase {
  const char* name;
  std::vector<std::int16_t> kernel;
  int divisor;
  std::vector<std::uint32_t> expectedBlues;
};

TEST(ConvolutionTest, ExtendsEdgesTruncatesTheDivisionAndClamps) {
  // Blues 10, 20, 40; outside the strip the edge pixels repeat.
  const ConvolutionCase cases[] = {
      // 10+20+20 = 50 / 4 = 12.5, 10+40+40 = 90 / 4 = 22.5, 20+80+40 = 140 / 4 = 35: halves drop.
      {"smoothing", {1, 2, 1}, 4, {12, 22, 35}},
      // −10+30−20 = 0, −10+60−40 = 10, −20+120−40 = 60; alpha stays 255.
      {"sharpening", {-1, 3, -1}, 1, {0, 10, 60}},
      // 30−40 = −10 and 60−80 = −20 clamp to 0; 120−80 = 40; alpha 3×255−2×255 = 255.
      {"negative sums clamp to zero", {0, 3, -2}, 1, {0, 0, 40}},
  };
  for (const ConvolutionCase& c : cases) {
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : " horizontal"));
      ArgbBuffer source = convolutionStrip({10, 20, 40}, vertical);
      ArgbBuffer destination(source.width, source.height);
      // The kernel's long side follows the strip, so one case checks both one-dimensional passes.
      const auto error = convolve(source, destination, c.kernel, vertical ? 3 : 1, vertical ? 1 : 3, c.divisor);
      ASSERT_FALSE(error.has_value());
      std::vector<std::uint32_t> expected;
      for (std::uint32_t blue : c.expectedBlues) expected.push_back(0xFF000000u | blue);
      EXPECT_EQ(destination.words, expected);
    }
  }
}

TEST(ConvolutionTest, RefusesBadKernelsAndLeavesTheDestinationAlone) {
  ArgbBuffer source = convolutionStrip({10, 20, 40}, false);
  ArgbBuffer destination(3, 1);
  destination.words = {1, 2, 3};
  // A width of 2 is even, so this returns the kernel size error.
  auto error = convolve(source, destination, {1, 1}, 1, 2, 2);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, kConvolutionKernelSizeError);
  // The kernel is valid here, so only the zero divisor is refused.
  error = convolve(source, destination, {1, 1, 1}, 1, 3, 0);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, kConvolutionDivisorError);
  ArgbBuffer other(2, 1);
  // A 1 × 1 kernel with divisor 1 is valid; only the 2 × 1 destination against the 3 × 1 source is
  // refused.
  error = convolve(source, other, {1}, 1, 1, 1);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, kConvolutionBufferSizeError);
  // None of the three failed calls wrote to the destination.
  EXPECT_EQ(destination.words, (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace imagefilters
