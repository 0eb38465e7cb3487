/*
 * Checks that btnWithImageNames puts each name on the state of its position, sizes the frame from
 * the first picture where no size is given and keeps the requested class. Checks too that
 * setBackgroundImageByColor fills the frame's size for one state and turns clipping on.
 */
#include "core/util/Button+SimCategory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "kit/SimButton.h"
#include "ui/Button.h"

namespace {

std::string buttonImageFile(const std::shared_ptr<const gfx::Image>& image) {
  if (!image) return "(none)";
  return std::filesystem::path(image->descriptor().value("path", "")).filename().string();
}

// The bundle's pictures at scale 2: "simBackIcon" is 13 × 22 points, "simCloseIcon" 20 × 20.
TEST(ButtonSimCategoryTest, ImageNamesGoToStatesByPosition) {
  auto button = btnWithImageNames<ui::Button>({"simBackIcon", "", "simCloseIcon"});
  ASSERT_TRUE(button);
  // No size given, so the frame is the first picture's 13 × 22.
  EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 13, 22}));
  EXPECT_EQ(buttonImageFile(button->imageForState(ui::ControlStateNormal)), "simBackIcon@2x.png");
  // Nothing of its own for highlighted: it falls back on the normal picture.
  EXPECT_EQ(button->imageForState(ui::ControlStateHighlighted), button->imageForState(ui::ControlStateNormal));
  EXPECT_EQ(buttonImageFile(button->imageForState(ui::ControlStateDisabled)), "simCloseIcon@2x.png");
  EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal), nullptr);
}

TEST(ButtonSimCategoryTest, SizeAndBackgroundVariants) {
  // Width 40 is kept; the 0 height is taken from simCloseIcon's 20.
  auto background = btnWithImageNames<SimButton>({"simCloseIcon", "simBackIcon", "", "simBackIcon_press"},
                                                 {40, 0}, true);
  ASSERT_TRUE(background);
  EXPECT_EQ(background->className(), "SimButton");
  EXPECT_EQ(background->frame(), (gfx::Rect{0, 0, 40, 20}));
  EXPECT_EQ(background->imageForState(ui::ControlStateNormal), nullptr);
  EXPECT_EQ(buttonImageFile(background->backgroundImageForState(ui::ControlStateNormal)), "simCloseIcon@2x.png");
  EXPECT_EQ(buttonImageFile(background->backgroundImageForState(ui::ControlStateHighlighted)), "simBackIcon@2x.png");
  // Position 3 gives state 1 << 2, selected; the empty position 2 sets nothing.
  EXPECT_EQ(buttonImageFile(background->backgroundImageForState(ui::ControlStateSelected)), "simBackIcon_press@2x.png");
  EXPECT_EQ(btnWithImageNames<ui::Button>({}), nullptr);
}

TEST(ButtonSimCategoryTest, BackgroundByColourFillsTheFrameAndClips) {
  // The frame's origin (10, 10) plays no part; only its 30 × 20 size does.
  auto made = ui::Button::make(ui::ButtonType::Custom, {10, 10, 30, 20});
  ui::Button& button = *made;
  setBackgroundImageByColor(button, gfx::Color::rgb(255, 0, 0), ui::ControlStateHighlighted);
  auto image = button.backgroundImageForState(ui::ControlStateHighlighted);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (gfx::Size{30, 20}));
  EXPECT_EQ(image->scale(), 1);
  // (29, 19) is the last pixel, so the colour reaches the far corner.
  EXPECT_EQ(image->pixelColor(29, 19), gfx::Color::rgb(255, 0, 0));
  EXPECT_EQ(image->descriptor().value("color", ""), "rgba(1.000, 0.000, 0.000, 1.000)");
  // Only the given state gets the image.
  EXPECT_EQ(button.backgroundImageForState(ui::ControlStateNormal), nullptr);
  EXPECT_TRUE(button.clipsToBounds());
}

}  // namespace
