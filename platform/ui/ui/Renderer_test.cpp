/*
 * Renders small view trees with Renderer on a manual clock and reads the pixels back, comparing
 * colours within a tolerance because antialiasing and gradient steps blur exact values. Each test
 * gets a fresh white key window on a screen of 640 by 960 device pixels and adds views or layers.
 * Where an animation must be caught part way, the test advances the clock first. It then calls
 * renderScreen and samples points, which are converted to pixels by the image's scale.
 */
#include "ui/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "ui/GradientLayer.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

::testing::AssertionResult colorNear(const gfx::Color& got, const gfx::Color& want, double tolerance = 0.02) {
  // Each channel, alpha included, must lie within the tolerance. On failure the message prints
  // both colours, so a mismatch shows what was actually drawn.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << gfx::toString(got) << " is not " << gfx::toString(want);
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone4);
    window->setBackgroundColor(gfx::Color::whiteColor());
    window->makeKeyAndVisible();
  }
  // Colour at a point of the screen (points).
  gfx::Color at(const gfx::Image& image, double x, double y) {
    // Points are multiplied by the image's scale and truncated, so at scale 2 the point (70, 21)
    // reads pixel (140, 42).
    return image.pixelColor(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
  }
  // Animations in these tests move only when a test calls clock.advance, so a render can catch
  // them at an exact fraction.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(RendererTest, DrawsTheScreenAtItsScaleWithBackgroundsBordersAndCorners) {
  auto box = std::make_shared<View>(gfx::Rect{20, 20, 100, 100});
  box->setBackgroundColor(gfx::Color::red());
  box->layer()->setBorderWidth(4);
  box->layer()->setBorderColor(gfx::Color::blue());
  box->layer()->setCornerRadius(30);
  window->addSubview(box);
  auto image = Renderer::renderScreen();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 640);
  EXPECT_EQ(image->pixelHeight(), 960);
  EXPECT_TRUE(colorNear(at(*image, 70, 70), gfx::Color::red()));
  // The 4-point border starts at y 20, so y 21 lies inside it.
  EXPECT_TRUE(colorNear(at(*image, 70, 21), gfx::Color::blue()));
  // At (21, 21) the corner radius of 30 has cut the box away, leaving the window's white.
  EXPECT_TRUE(colorNear(at(*image, 21, 21), gfx::Color::whiteColor()));  // outside the rounded corner
  EXPECT_TRUE(colorNear(at(*image, 200, 300), gfx::Color::whiteColor()));
}

TEST_F(RendererTest, ClipsTransformsAndBlendsOpacityFromPresentationValues) {
  auto clip = std::make_shared<View>(gfx::Rect{0, 0, 50, 50});
  clip->setClipsToBounds(true);
  auto big = std::make_shared<View>(gfx::Rect{0, 0, 200, 200});
  big->setBackgroundColor(gfx::Color::green());
  clip->addSubview(big);
  window->addSubview(clip);
  auto half = std::make_shared<View>(gfx::Rect{100, 100, 50, 50});
  half->setBackgroundColor(gfx::Color::black());
  half->setAlpha(0.5);
  window->addSubview(half);
  auto moved = std::make_shared<View>(gfx::Rect{200, 200, 20, 20});
  moved->setBackgroundColor(gfx::Color::blue());
  moved->setTransform(gfx::AffineTransform::translation(50, 0));
  window->addSubview(moved);
  auto sliding = std::make_shared<View>(gfx::Rect{0, 300, 20, 20});
  sliding->setBackgroundColor(gfx::Color::red());
  window->addSubview(sliding);
  // The animation runs linearly over one second from centre (10, 310) to (210, 310). After half a
  // second the presentation centre is 110, so the box spans x 100–120 while its model frame
  // already sits at 200–220.
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { sliding->setCenter({210, 310}); });
  clock.advance(0.5s);

  auto image = Renderer::renderScreen();
  EXPECT_TRUE(colorNear(at(*image, 25, 25), gfx::Color::green()));
  // The 200-point green child is clipped to its 50-point parent, so x 60 is outside it.
  EXPECT_TRUE(colorNear(at(*image, 60, 25), gfx::Color::whiteColor()));
  // Black at alpha 0.5 over white gives 0.5 grey.
  EXPECT_TRUE(colorNear(at(*image, 125, 125), gfx::Color::white(0.5, 1)));
  // The frame covers x 200–220 and the translation moves it to 250–270, so its untranslated place
  // stays white.
  EXPECT_TRUE(colorNear(at(*image, 260, 210), gfx::Color::blue()));
  EXPECT_TRUE(colorNear(at(*image, 210, 210), gfx::Color::whiteColor()));
  EXPECT_TRUE(colorNear(at(*image, 110, 310), gfx::Color::red()));  // halfway along
  EXPECT_TRUE(colorNear(at(*image, 205, 310), gfx::Color::whiteColor()));
}

TEST_F(RendererTest, ShapeStrokeEndAndGradientsAndMasks) {
  auto host = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
  window->addSubview(host);
  auto line = std::make_shared<ShapeLayer>();
  line->setFrame({0, 0, 320, 480});
  gfx::Path p;
  p.moveTo({0, 50});
  p.lineTo({200, 50});
  line->setPath(p);
  line->setStrokeColor(gfx::Color::red());
  line->setLineWidth(10);
  // A stroke end of 0.5 draws only the first half of the 200-point line, x 0–100, so x 150 stays
  // white.
  line->setStrokeEnd(0.5);
  // Removing the implicit animations makes the presentation values the ones just set, so the
  // render catches no transition.
  line->removeAllAnimations();
  host->layer()->addSublayer(line);

  auto gradient = std::make_shared<GradientLayer>();
  gradient->setFrame({0, 100, 100, 100});
  gradient->setColors({gfx::Color::black(), gfx::Color::whiteColor()});
  gradient->removeAllAnimations();
  host->layer()->addSublayer(gradient);

  auto masked = std::make_shared<View>(gfx::Rect{0, 300, 100, 100});
  masked->setBackgroundColor(gfx::Color::blue());
  auto mask = std::make_shared<ShapeLayer>();
  mask->setPath(gfx::Path::rect({0, 0, 50, 100}));
  masked->layer()->setMask(mask);
  host->addSubview(masked);

  auto image = Renderer::renderScreen();
  EXPECT_TRUE(colorNear(at(*image, 50, 50), gfx::Color::red()));
  EXPECT_TRUE(colorNear(at(*image, 150, 50), gfx::Color::whiteColor()));
  EXPECT_TRUE(colorNear(at(*image, 50, 101), gfx::Color::black(), 0.05));
  // The gradient runs top to bottom over y 100–200, so halfway down it is mid grey. The tolerance
  // is looser to allow for the gradient's steps.
  EXPECT_TRUE(colorNear(at(*image, 50, 150), gfx::Color::white(0.5, 1), 0.05));
  EXPECT_TRUE(colorNear(at(*image, 25, 350), gfx::Color::blue()));
  // The mask's path covers only the left 50 points, so the right half of the blue view is gone.
  EXPECT_TRUE(colorNear(at(*image, 75, 350), gfx::Color::whiteColor()));
}

TEST_F(RendererTest, ImageViewsHonourContentModeAndFramesMoveOnTheClock) {
  auto red = gfx::Image::filled(20, 10, 1, gfx::Color::red());
  auto green = gfx::Image::filled(20, 10, 1, gfx::Color::green());
  auto iv = std::make_shared<ImageView>(gfx::Rect{0, 0, 100, 100});
  iv->setContentMode(ContentMode::ScaleAspectFit);
  iv->setImage(red);
  window->addSubview(iv);
  auto image = Renderer::renderScreen();
  EXPECT_TRUE(colorNear(at(*image, 50, 50), gfx::Color::red()));
  // Aspect fit scales the 20 by 10 image by min(100/20, 100/10) = 5, giving 100 by 50 centred at y
  // 25–75, so y 10 is bare.
  EXPECT_TRUE(colorNear(at(*image, 50, 10), gfx::Color::whiteColor()));  // letterboxed

  iv->setAnimationImages({green, red});
  iv->setAnimationDuration(1s);
  iv->setAnimationRepeatCount(1);
  iv->startAnimating();
  EXPECT_EQ(iv->displayedImage(), green);
  EXPECT_TRUE(colorNear(at(*Renderer::renderScreen(), 50, 50), gfx::Color::green()));
  // Two images over one second give each half a second, so at 0.6 s the second image shows.
  clock.advance(0.6s);
  EXPECT_EQ(iv->displayedImage(), red);
  clock.advance(0.5s);
  // After 1.1 s the single run is over and the last image stays.
  EXPECT_FALSE(iv->isAnimating());
  EXPECT_EQ(iv->displayedImage(), red);
  // sizeThatFits follows the image's own size, not the view's frame.
  EXPECT_EQ(iv->sizeThatFits({}), (gfx::Size{20, 10}));
}

// The group of a translucent layer holds what its tree paints outside the layer's bounds:
// a sublayer beside it, contents of a size their gravity keeps, a path drawn anywhere.
TEST_F(RendererTest, ATranslucentLayerKeepsWhatItsTreePaintsBeyondItsBounds) {
  auto fading = std::make_shared<View>(gfx::Rect{100, 100, 20, 20});
  fading->setAlpha(0.5);
  fading->setBackgroundColor(gfx::Color::red());
  auto beside = std::make_shared<View>(gfx::Rect{-90, 0, 10, 10});  // screen x 10–20
  beside->setBackgroundColor(gfx::Color::blue());
  fading->addSubview(beside);
  auto picture = std::make_shared<Layer>();
  picture->setFrame({0, 40, 4, 4});  // screen y 140; the picture 40 wide, centred
  picture->setContents(gfx::Image::filled(40, 4, 1, gfx::Color::green()));
  picture->setContentsGravity(ContentsGravity::Center);
  fading->layer()->addSublayer(picture);
  auto shape = std::make_shared<ShapeLayer>();
  shape->setFrame({0, 0, 20, 20});
  shape->setPath(gfx::Path::rect({150, 150, 10, 10}));  // screen 250–260
  shape->setFillColor(gfx::Color::black());
  fading->layer()->addSublayer(shape);
  window->addSubview(fading);

  auto image = Renderer::renderScreen();
  ASSERT_TRUE(image);
  // Red at half alpha over white gives (1, 0.5, 0.5).
  EXPECT_TRUE(colorNear(at(*image, 110, 110), gfx::Color{1, 0.5, 0.5, 1}));
  EXPECT_TRUE(colorNear(at(*image, 15, 105), gfx::Color{0.5, 0.5, 1, 1}));
  // The 4-point layer sits at screen x 100–104, and its centred 40-point picture spans x 82–122.
  // So x 85 lies outside both that layer and its parent's bounds, yet it must survive the group's
  // clip.
  EXPECT_TRUE(colorNear(at(*image, 85, 142), gfx::Color{0.5, 1, 0.5, 1}));
  EXPECT_TRUE(colorNear(at(*image, 255, 255), gfx::Color{0.5, 0.5, 0.5, 1}));
  // This point is inside no painted part of the tree, so the translucent group must leave it
  // white.
  EXPECT_TRUE(colorNear(at(*image, 200, 200), gfx::Color::whiteColor()));
}

TEST_F(RendererTest, WindowsStackByLevelAndPNGIsWritten) {
  auto alert = std::make_shared<Window>();
  alert->setWindowLevel(WindowLevelAlert);
  alert->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
  alert->setHidden(false);
  auto image = Renderer::renderScreen();
  // The alert window draws over the key window, and black at 0.4 over white leaves 0.6 grey.
  EXPECT_TRUE(colorNear(at(*image, 100, 100), gfx::Color::white(0.6, 1)));
  const qltest::TemporaryFolder folder;
  const auto path = folder / "renderer_test_screen.png";
  // writePNG returns false when encoding yields nothing or the stream fails.
  ASSERT_TRUE(Renderer::writePNG(*image, path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace ui
