/*
 * Tests for Context that draw into a small context and then read back pixel colours, the log of
 * recorded operations, or both. expectColorNear compares colours channel by channel within a
 * tolerance, because antialiasing and resampling leave edges slightly off. log turns the recorded
 * operations into the lines toString writes, so a whole drawing can be compared in one
 * expectation. Most tests take a snapshot with takeImage() and probe chosen pixels; some check
 * what the context hands over, heap growth, the image-context stack or rendered text.
 */
#include "gfx/Context.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <utility>

#include "fnd-testing/KeptFolder.h"
#include "gfx/AttributedString.h"
#include "gfx/Image.h"
#include "gfx/ImageContext.h"
#include "gfx/TextLayout.h"
#include "QuillorBuildPaths.h"

namespace gfx {
namespace {

// Each of the four channels is checked on its own against the tolerance, and the message carries
// the actual colour. The default 0.02 of full range is about five levels out of 255.
void expectColorNear(Color a, Color b, const std::string& what, double tolerance = 0.02) {
  EXPECT_NEAR(a.r, b.r, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.g, b.g, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.b, b.b, tolerance) << what << " " << toString(a);
  EXPECT_NEAR(a.a, b.a, tolerance) << what << " " << toString(a);
}

// One string per recorded operation, in recording order.
std::vector<std::string> log(const Context& context) {
  std::vector<std::string> lines;
  for (const auto& op : context.operations()) lines.push_back(toString(op));
  return lines;
}

// Paths are logged in user units, so the scale of 2 never shows in the log; an operation's
// transform maps user space to points, not to pixels.
TEST(ContextTest, RecordsOperationsInOrderWithTheirState) {
  Context context({20, 20}, 2);
  context.setFillColor(Color::red());
  context.fillRect({0, 0, 10, 10});
  context.save();
  context.translate(5, 0);
  context.setStrokeColor(Color::blue());
  context.setLineWidth(2);
  context.setLineDash(0, {1, 1});
  context.setAntialias(false);
  Path line;
  line.moveTo({0, 0});
  line.lineTo({10, 0});
  context.strokePath(line);
  context.restore();
  context.setAlpha(0.5);
  context.fillEllipse({0, 0, 4, 4});
  // The stroke carries the translate, width, dash and aliasing set after save(). The ellipse reads
  // red again because restore() brings back the state saved after setFillColor(red), while the
  // alpha it carries was set after the restore.
  EXPECT_EQ(log(context), (std::vector<std::string>{
                              "fill M0,0 L10,0 L10,10 L0,10 Z rgba(1.000, 0.000, 0.000, 1.000)",
                              "stroke M0,0 L10,0 rgba(0.000, 0.000, 1.000, 1.000) width 2 dash 1 1 "
                              "transform [1 0 0 1 5 0] aliased",
                              "fill " + toString(Path::oval({0, 0, 4, 4})) + " rgba(1.000, 0.000, 0.000, 1.000) alpha 0.5",
                          }));
  // The image taken remembers the drawing.
  EXPECT_EQ(context.takeImage()->drawing().size(), 3u);
}

// A context that is done hands its pixels and drawing over; a snapshot leaves it drawing.
TEST(ContextTest, TakingTheImageOfADoneContext) {
  // Two by one points at scale 1 gives two pixels, one per filled square.
  Context context({2, 1}, 1);
  context.setFillColor(Color::red());
  context.fillRect({0, 0, 1, 1});
  // The snapshot copies the pixels, so the blue fill below never reaches it.
  auto snapshot = context.takeImage();
  context.setFillColor(Color::blue());
  context.fillRect({1, 0, 1, 1});
  // std::move selects the && overload; after it the context has nothing to draw into.
  auto image = std::move(context).takeImage();
  ASSERT_TRUE(image);
  // Words are ARGB with alpha in the top byte: the snapshot shows red then transparent, the
  // handed-over image shows red then blue.
  EXPECT_EQ(std::vector<std::uint32_t>(snapshot->argbPixels(), snapshot->argbPixels() + 2),
            (std::vector<std::uint32_t>{0xffff0000u, 0x00000000u}));
  EXPECT_EQ(std::vector<std::uint32_t>(image->argbPixels(), image->argbPixels() + 2),
            (std::vector<std::uint32_t>{0xffff0000u, 0xff0000ffu}));
  // The snapshot's drawing stops at the one operation made before it was taken.
  EXPECT_EQ(snapshot->drawing().size(), 1u);
  EXPECT_EQ(image->drawing().size(), 2u);
  EXPECT_EQ(image->scale(), 1);
}

// A full screen is big enough for the words' own mapping: every corner starts as the context's
// kind says, whatever the mapping held, and the image handed over is the one a snapshot saw.
TEST(ContextTest, AFullScreenStartsBlackOrClearAndHandsOverItsPixels) {
  struct Case {
    bool opaque;
    std::uint32_t start;
  } cases[] = {{true, 0xff000000u}, {false, 0x00000000u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opaque ? "opaque" : "transparent");
    // 375 by 667 points at scale 2 gives 750 by 1334 pixels.
    Context context({375, 667}, 2, c.opaque);
    // The channels 39, 184 and 244 are the bytes 0x27, 0xb8 and 0xf4, hence the word 0xff27b8f4
    // expected below.
    context.setFillColor(Color::rgb(39, 184, 244));
    context.fillRect({0, 0, 10, 10});
    auto snapshot = context.takeImage();
    auto image = std::move(context).takeImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 750);
    ASSERT_EQ(image->pixelHeight(), 1334);
    const std::uint32_t* words = image->argbPixels();
    EXPECT_EQ(words[0], 0xff27b8f4u);
    // The 10-point square covers 20 pixels at scale 2, so 19,19 is its last pixel and index 20 on
    // the first row lies just past it.
    EXPECT_EQ(words[19 * 750 + 19], 0xff27b8f4u);
    EXPECT_EQ(words[20], c.start);
    EXPECT_EQ(words[749], c.start);
    // The last row starts at index 1333 × 750; this probe and the next are the two bottom corners.
    EXPECT_EQ(words[1333 * 750], c.start);
    EXPECT_EQ(words[1333 * 750 + 749], c.start);
    // The handed-over pixels must equal the snapshot word for word.
    EXPECT_TRUE(std::equal(words, words + 750 * 1334, snapshot->argbPixels()));
  }
}

TEST(ContextTest, AnImageDrawnOnDemandDrawsOnceWhenItsPixelsAreFirstAskedFor) {
  int draws = 0;
  // A width of 10.3 points at scale 2 is 20.6 pixels, rounded up to 21, so the size reads back as
  // 21 / 2 = 10.5 points. The height is 5 × 2 = 10 pixels.
  auto image = Context::drawnOnDemand({10.3, 5}, 2, [&draws](Context& context) {
    ++draws;
    context.setFillColor(Color::rgb(255, 0, 0));
    context.fillRect({0, 0, 5, 5});
  });
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 21);
  EXPECT_EQ(image->pixelHeight(), 10);
  EXPECT_EQ(image->size(), (Size{10.5, 5}));
  EXPECT_EQ(draws, 0);  // sizes are known without drawing
  // The 5-point square fills pixels 0 to 9 in each direction, so 9,9 is red and 10,0 is just
  // outside.
  EXPECT_EQ(image->pixelColor(9, 9), Color::rgb(255, 0, 0));
  EXPECT_EQ(image->pixelColor(10, 0), Color::clear());
  EXPECT_EQ(image->pixelColor(20, 9), Color::clear());
  // Three pixel reads and a drawing() call still leave draws at one: the drawing runs once, on the
  // first request.
  EXPECT_TRUE(image->drawing().empty());
  EXPECT_EQ(draws, 1);
}

TEST(ContextTest, AnImageMadeOnDemandOfNoSizeOrWithTheWrongPixelsIsNoneOrClear) {
  // A zero width gives no image.
  EXPECT_EQ(Context::drawnOnDemand({0, 5}, 2, [](Context&) {}), nullptr);
  // A negative width with a zero scale gives no image either.
  EXPECT_EQ(Context::drawnOnDemand({-1, 5}, 0, [](Context&) {}), nullptr);
  // A producer that fails (a damaged file) hands back the wrong count: the image stays clear.
  auto failed = Image::made(3, 2, 1, [] { return PixelBuffer(); });
  // Unlike a zero size, the wrong pixel count still yields an image, just a clear one.
  ASSERT_TRUE(failed);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(failed->pixelColor(x, y), Color::clear()) << x << "," << y;
  }
  // A zero width gives nothing here too, whatever the producer would return.
  EXPECT_EQ(Image::made(0, 2, 1, [] { return PixelBuffer(); }), nullptr);
}

// A 40 by 20 point rect at scale 2 is 80 by 40 pixels, and its radius of 5 points is 10 pixels.
TEST(ContextTest, FilledRoundedRectPixels) {
  Context context({40, 20}, 2);
  context.setFillColor(Color::rgb(39, 184, 244));
  context.fillPath(Path::roundedRect({0, 0, 40, 20}, 5));
  auto image = context.takeImage();
  ASSERT_EQ(image->pixelWidth(), 80);
  ASSERT_EQ(image->pixelHeight(), 40);
  struct Probe {
    int x, y;
    Color color;
  } probes[] = {
      {40, 20, Color::rgb(39, 184, 244)},  // middle
      {0, 20, Color::rgb(39, 184, 244)},   // left edge, between the corners
      {0, 0, Color::clear()},              // the corner is cut off
      {79, 39, Color::clear()},
      {3, 3, Color::rgb(39, 184, 244)},    // inside the corner arc (radius 10 px)
  };
  // The corner arc centres on pixel 10,10. The centre of pixel 3,3 sits at 3.5,3.5, about 9.19
  // pixels from it, so it is inside the radius of 10.
  for (const auto& p : probes) expectColorNear(image->pixelColor(p.x, p.y), p.color, std::to_string(p.x) + "," + std::to_string(p.y));
}

TEST(ContextTest, AntialiasedEllipseAtScaleTwo) {
  // A 10-point circle at scale 2 is 20 pixels across, with its centre at pixel 10,10.
  Context context({10, 10}, 2);
  context.setFillColor(Color::black());
  context.fillEllipse({0, 0, 10, 10});
  auto image = context.takeImage();
  EXPECT_EQ(image->pixelColor(10, 10).a, 1);  // centre
  EXPECT_EQ(image->pixelColor(0, 0).a, 0);    // corner outside the circle
  // Pixels the edge crosses are partly covered, unless antialiasing is off.
  auto partial = [](const Image& i) {
    // Partial coverage means alpha strictly between 0.05 and 0.95, so pixels fully in or fully out
    // are not counted.
    int n = 0;
    for (int y = 0; y < i.pixelHeight(); ++y) {
      for (int x = 0; x < i.pixelWidth(); ++x) {
        double a = i.pixelColor(x, y).a;
        n += a > 0.05 && a < 0.95;
      }
    }
    return n;
  };
  EXPECT_GE(partial(*image), 20);  // of about 60 pixels along the rim

  Context aliased({10, 10}, 2);
  // With antialiasing off, each pixel is either covered or not, so none lands in the partial band.
  aliased.setAntialias(false);
  aliased.fillEllipse({0, 0, 10, 10});
  EXPECT_EQ(partial(*aliased.takeImage()), 0);
}

TEST(ContextTest, ShadowFallsAtItsOffset) {
  // The square covers points 5 to 15 and its shadow, offset by 5,5 with no blur, covers 10 to 20.
  // At 10,10 the shape is drawn over its shadow, 17,17 is shadow alone, and 2,2 is neither.
  Context context({30, 30}, 1);
  context.setShadow({5, 5}, 0, Color::black());
  context.setFillColor(Color::white(1, 1));
  context.fillRect({5, 5, 10, 10});
  auto image = context.takeImage();
  expectColorNear(image->pixelColor(10, 10), Color::white(1, 1), "shape");
  expectColorNear(image->pixelColor(17, 17), Color::black(), "shadow");
  expectColorNear(image->pixelColor(2, 2), Color::clear(), "outside");
}

TEST(ContextTest, LinearGradientWithoutExtensionStaysBetweenItsEnds) {
  // The gradient runs from x 20 to x 80, which is 60 pixels at scale 1. Pixel 20 sits at 0.5/60 of
  // the way and pixel 79 at 59.5/60, both within the 0.05 tolerance of their end colours.
  Context context({100, 10}, 1);
  Gradient g = Gradient::evenly({Color::red(), Color::blue()});
  context.drawLinearGradient(g, {20, 0}, {80, 0});
  auto image = context.takeImage();
  expectColorNear(image->pixelColor(10, 5), Color::clear(), "before start");
  expectColorNear(image->pixelColor(90, 5), Color::clear(), "after end");
  expectColorNear(image->pixelColor(20, 5), Color::red(), "start", 0.05);
  expectColorNear(image->pixelColor(79, 5), Color::blue(), "end", 0.05);

  Context extended({100, 10}, 1);
  // This option extends the start colour to the left only, so the right side stays clear.
  extended.drawLinearGradient(g, {20, 0}, {80, 0}, kGradientDrawsBeforeStart);
  auto e = extended.takeImage();
  expectColorNear(e->pixelColor(10, 5), Color::red(), "extended before");
  expectColorNear(e->pixelColor(90, 5), Color::clear(), "not after");
}

TEST(ContextTest, DrawsImagesUprightAndKeepsCaps) {
  // 2×1 pixels: red then blue. Turned right, red is on top.
  auto image = Image::fromPixels(2, 1, 1, {0xffff0000u, 0xff0000ffu});
  // Turned right, the 2 by 1 image fills a 1 by 2 rect.
  Context turned({1, 2}, 1);
  turned.drawImage(image->withOrientation(ImageOrientation::Right), Rect(0, 0, 1, 2));
  auto t = turned.takeImage();
  expectColorNear(t->pixelColor(0, 0), Color::red(), "top");
  expectColorNear(t->pixelColor(0, 1), Color::blue(), "bottom");

  // 3×1: red cap, green middle, blue cap, stretched to 20 wide.
  auto capped = Image::fromPixels(3, 1, 1, {0xffff0000u, 0xff00ff00u, 0xff0000ffu})
                    ->resizable({0, 1, 0, 1}, ImageResizingMode::Stretch);
  Context wide({20, 1}, 1);
  // Stretched to 20 pixels, the caps keep one pixel each, at 0 and 19, and green fills 1 to 18.
  wide.drawImage(capped, Rect(0, 0, 20, 1));
  auto w = wide.takeImage();
  expectColorNear(w->pixelColor(0, 0), Color::red(), "left cap");
  expectColorNear(w->pixelColor(10, 0), Color::green(), "middle");
  expectColorNear(w->pixelColor(19, 0), Color::blue(), "right cap");
}

// A photo shrunk into a clipping page, frame after frame, draws from its own pixels. A copy
// of it per frame (what cairo makes of a sub-surface sampled past its edges) is freed, but
// malloc keeps a block of a photo's size for good once it has mapped and unmapped one.
TEST(ContextTest, DrawingALargePictureSmallLeavesTheHeapAsItFoundIt) {
  auto photo = Image::filled(2000, 1500, 1, Color::rgb(30, 120, 200));  // 12 MB of pixels
  // arena counts the main heap and hblkhd counts bytes in separately mapped blocks, so a kept
  // block of either kind adds to the sum.
  auto heapBytes = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
  };
  const std::size_t before = heapBytes();
  // Several frames, each with its own context, so any block kept after a frame adds to the total.
  for (int frame = 0; frame < 3; ++frame) {
    Context page({375, 281}, 2);
    page.clipToRect(Rect(10, 0, 355, 281));
    page.translate(10, 0);
    // 355/2000 maps the photo's 2000-point width onto the 355-point clip, and its 1500-point
    // height to 266.25 of the page's 281.
    page.scale(355.0 / 2000, 355.0 / 2000);  // zoomed out to fit
    page.drawImage(photo, Rect(0, 0, 2000, 1500));
    // Pixel 375,281 is point 187.5,140.5 at scale 2, inside the drawn photo.
    expectColorNear(page.takeImage()->pixelColor(375, 281), Color::rgb(30, 120, 200), "the middle");
  }
  // The allowance of 4 << 20 = 4,194,304 bytes is about a third of the photo's pixels, so one kept
  // photo-sized block fails the check.
  EXPECT_LT(heapBytes(), before + (std::size_t(4) << 20));
}

TEST(ContextTest, ClearRectAndOpaqueStart) {
  // An opaque context can still be cleared: clearRect leaves transparency, not black.
  Context context({4, 4}, 1, true);
  expectColorNear(context.takeImage()->pixelColor(1, 1), Color::black(), "opaque starts black");
  context.setFillColor(Color::red());
  context.fillRect({0, 0, 4, 4});
  context.clearRect({0, 0, 2, 2});
  auto image = context.takeImage();
  expectColorNear(image->pixelColor(1, 1), Color::clear(), "cleared");
  expectColorNear(image->pixelColor(3, 3), Color::red(), "kept");
}

TEST(ContextTest, ClearBlendErasesWhatTheShapeCoversWhateverTheAlphaAndShadow) {
  // The eraser square covers 2 to 6. Its shadow would fall on 4 to 8, so pixel 6,6 staying red
  // shows the shadow was not drawn, and pixel 3,3 being fully clear shows the 0.5 alpha was
  // ignored.
  Context context({10, 10}, 1);
  context.setFillColor(Color::red());
  context.fillRect({0, 0, 10, 10});
  context.save();
  context.setBlendMode(BlendMode::Clear);
  context.setAlpha(0.5);
  context.setShadow({2, 2}, 0, Color::black());
  context.setFillColor(Color::green());
  context.fillRect({2, 2, 4, 4});
  context.restore();
  // restore() brings back the blend mode along with the other state saved before it.
  EXPECT_EQ(context.blendMode(), BlendMode::Normal);
  context.setFillColor(Color::blue());
  context.fillRect({8, 8, 2, 2});

  auto image = context.takeImage();
  expectColorNear(image->pixelColor(3, 3), Color::clear(), "erased fully, not half");
  expectColorNear(image->pixelColor(6, 6), Color::red(), "no shadow of the eraser");
  expectColorNear(image->pixelColor(1, 1), Color::red(), "outside the shape");
  expectColorNear(image->pixelColor(9, 9), Color::blue(), "painting again after restore");
  // The log still records the eraser's colour, alpha and shadow, even though they left no mark in
  // the pixels.
  EXPECT_EQ(log(context)[1],
            "fill M2,2 L6,2 L6,6 L2,6 Z rgba(0.000, 1.000, 0.000, 1.000) alpha 0.5 blend clear shadow {2, 2} blur 0 "
            "rgba(0.000, 0.000, 0.000, 1.000)");
}

TEST(ContextTest, ImageContextsStackAndTakeScale) {
  // beginImageContext with scale 0 takes the main screen scale of 3, so 2 by 2 points become 6 by
  // 6 pixels and 5,5 is the last pixel.
  setMainScreenScale(3);
  EXPECT_EQ(currentContext(), nullptr);
  beginImageContext({2, 2}, false, 0);
  ASSERT_NE(currentContext(), nullptr);
  currentContext()->setFillColor(Color::green());
  currentContext()->fillRect({0, 0, 2, 2});
  Context view({1, 1}, 1);
  // While a plain pushed context is on top, it is the current context but yields no image.
  pushContext(view);
  EXPECT_EQ(currentContext(), &view);
  EXPECT_EQ(imageFromCurrentImageContext(), nullptr);  // a pushed context is not an image context
  popContext();
  auto image = imageFromCurrentImageContext();
  endImageContext();
  EXPECT_EQ(currentContext(), nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 3);
  EXPECT_EQ(image->pixelWidth(), 6);
  EXPECT_EQ(image->pixelColor(5, 5), Color::green());
}

// A sample picture with Chinese text, written beside the build for a look.
TEST(ContextTest, RendersASampleDrawingWithChineseText) {
  // An opaque context, painted white all over, so every text pixel is measured against white.
  Context context({200, 120}, 2, true);
  context.setFillColor(Color::whiteColor());
  context.fillRect({0, 0, 200, 120});
  context.setFillColor(Color::rgb(39, 184, 244));
  context.fillPath(Path::roundedRect({10, 10, 180, 36}, 5));
  context.setFillColor(Color::red());
  Path slice;
  slice.moveTo({170, 90});
  slice.addArc({170, 90}, 20, 0, std::numbers::pi / 2 * 3, true);
  slice.close();
  context.fillPath(slice);
  AttributedString title("今天的作业已完成", {Font::boldSystemFont(16), Color::whiteColor(), {}});
  // lineSize measures the title as one unlimited line.
  Rect titleBox(Point{20, 17}, TextLayout::lineSize(title));
  context.drawText(title, titleBox.origin);
  TextContainer bodyWidth;
  // A width of 130 with unlimited height lets measure wrap the body and report the height it
  // needs.
  bodyWidth.size = {130, kUnlimited};
  AttributedString body("老师点评：字迹工整 Great!", {Font::systemFont(14), Color::darkGray(), {}});
  Rect bodyBox(Point{10, 60}, TextLayout::measure(body, bodyWidth));
  context.drawText(body, Rect(bodyBox.origin, Size{130, 60}));
  auto image = context.takeImage();
  // The PNG is written into the test's build folder for viewing; no check reads it.
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  std::ofstream(kept / "gfx-sample-drawing.png", std::ios::binary) << image->encodePNG();

  // Dark glyph pixels inside the body's box, none just below it.
  int inked = 0;
  // Box coordinates are in points and pixels are twice that. The blue title band ends at y 46 and
  // the red slice starts at x 150, so only glyph pixels can have red below 0.6 inside this box.
  for (int y = int(bodyBox.minY() * 2); y < int(bodyBox.maxY() * 2); ++y) {
    for (int x = int(bodyBox.minX() * 2); x < int(bodyBox.maxX() * 2); ++x) inked += image->pixelColor(x, y).r < 0.6;
  }
  EXPECT_GT(inked, 100);
  // 280 pixels is 140 points, the right edge of the widest the body can be, and short of the red
  // slice at 150. The row 2 pixels below the box must be nearly white.
  for (int x = 0; x < 280; ++x) {
    EXPECT_GT(image->pixelColor(x, int(bodyBox.maxY() * 2) + 2).r, 0.95) << x;
  }
}

}  // namespace
}  // namespace gfx
