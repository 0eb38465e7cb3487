/*
 * Renders a bordered RoundedCornerView at scale 1 and samples pixels to check the corner, the
 * border, the fill and the centred image. It also checks that the layer does no clipping and that
 * the rounded-corner image records its recipe, and gives null when the size is empty.
 */
#include "roundedcorners/RoundedCornerView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "roundedcorners/RoundedCornerImage.h"
#include "ui/Renderer.h"

namespace roundedcorners {
namespace {

const gfx::Color kRed = gfx::Color::rgb(255, 0, 0);
const gfx::Color kBlue = gfx::Color::rgb(0, 0, 255);
const gfx::Color kGreen = gfx::Color::rgb(0, 255, 0);

// A 40 × 20 view at scale 1, corner 8, a 2 pt blue border.
std::shared_ptr<RoundedCornerView> bordered() {
  auto view = std::make_shared<RoundedCornerView>(gfx::Rect{0, 0, 40, 20});
  view->setCornerRadius(8);
  view->setBorderColor(kBlue);
  view->setBorderWidth(2);
  return view;
}

TEST(RoundedCornerViewTest, FillImageAndBorderInsideTheCorners) {
  auto view = bordered();
  view->setFillColor(kRed);
  // A 10 × 10 green square, centred without scaling.
  view->setImage(gfx::Image::filled(10, 10, 1, kGreen));
  view->setContentMode(ui::ContentMode::Center);
  auto image = ui::Renderer::renderView(*view, 1);
  // The corner pixel lies outside the rounded clip, so it stays transparent.
  EXPECT_EQ(image->pixelColor(0, 0).a, 0);    // outside the corner
  // With a 2 pt border, row 0 on the top edge is border.
  EXPECT_EQ(image->pixelColor(20, 0), kBlue);  // top edge
  EXPECT_EQ(image->pixelColor(39, 10), kBlue); // right edge
  // Inside the border but left of the image, so only the fill shows.
  EXPECT_EQ(image->pixelColor(5, 10), kRed);
  // Centred in 40 × 20, the 10 × 10 image spans x 15 to 24, so x 15 is green and x 14 is still
  // fill.
  EXPECT_EQ(image->pixelColor(20, 10), kGreen);
  EXPECT_EQ(image->pixelColor(15, 10), kGreen);
  EXPECT_EQ(image->pixelColor(14, 10), kRed);
  // Nothing is clipped on the layer: subviews may reach past the corners.
  EXPECT_FALSE(view->clipsToBounds());
  // The fill colour is drawn apart from the background colour, which stays clear.
  EXPECT_EQ(view->backgroundColor(), gfx::Color::clear());
}

TEST(RoundedCornerImageTest, DescribesItsRecipe) {
  auto fill = gfx::Image::filled(1, 1, 1, kRed);
  fill->setDescriptor({{"kind", "color"}});
  auto image = roundedCornerImage(fill, {40, 20}, 8, kBlue, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (gfx::Size{40, 20}));
  // Keys appear sorted in the dump, and the sizes are written as doubles.
  EXPECT_EQ(image->descriptor().dump(),
            R"j({"borderColor":"rgba(0.000, 0.000, 1.000, 1.000)","borderWidth":2.0,"cornerRadius":8.0,)j"
            R"j("fill":{"kind":"color"},"kind":"roundedCorners","size":[40.0,20.0]})j");
  // A zero width gives no image.
  EXPECT_EQ(roundedCornerImage(fill, {0, 20}, 8), nullptr);
  // Without a border colour the descriptor holds null for it.
  EXPECT_EQ(roundedCornerImage(fill, {40, 20}, 8)->descriptor()["borderColor"], nullptr);
}

}  // namespace
}  // namespace roundedcorners
