/*
 * Checks that an image view's value is kept apart from the value set through its ui::View, that an
 * empty any clears it, and that a new view starts with none.
 */
#include "core/util/ImageView+SimCategory.h"

#include <gtest/gtest.h>

#include <string>

#include "core/util/View+SimCategory.h"
#include "ui/ImageView.h"

namespace {

TEST(ImageViewSimCategoryTest, UserInfoHasASlotOfItsOwn) {
  auto imageView = std::make_shared<ui::ImageView>();
  EXPECT_FALSE(userInfo(*imageView).has_value());

  setUserInfo(*imageView, std::string("photo-7"));
  ui::View& asView = *imageView;
  // The same object seen as a ui::View goes to the view-level setter, which must leave the image
  // view's slot alone.
  setUserInfo(asView, 3);
  EXPECT_EQ(std::any_cast<std::string>(userInfo(*imageView)), "photo-7");
  EXPECT_EQ(std::any_cast<int>(userInfo(asView)), 3);

  setUserInfo(*imageView, std::any());
  EXPECT_FALSE(userInfo(*imageView).has_value());
  EXPECT_EQ(std::any_cast<int>(userInfo(asView)), 3);

  setUserInfo(*imageView, 9);
  // A value set on a view that is then destroyed must not show up on a view made afterwards.
  imageView.reset();
  auto next = std::make_shared<ui::ImageView>();
  EXPECT_FALSE(userInfo(*next).has_value());
}

}  // namespace
