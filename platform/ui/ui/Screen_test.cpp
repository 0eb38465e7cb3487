/*
 * Checks each screen class against a table row of its expected points, scale, pixels and idiom,
 * then the default class and system version. Both tests act on the single shared Screen::main(),
 * so a class or version set in one test is still set when the other runs. The major version checks
 * cover both the default "9.3" and a three-part version string.
 */
#include "ui/Screen.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// One expected row; nativeBounds is bounds times scale.
struct ScreenCase {
  ScreenClass screenClass;
  gfx::Rect bounds;
  double scale;
  gfx::Rect nativeBounds;
  UserInterfaceIdiom idiom;
};

TEST(ScreenTest, EachClassHasItsSizeScaleAndIdiom) {
  const ScreenCase cases[] = {
      {ScreenClass::iPhone4, {0, 0, 320, 480}, 2, {0, 0, 640, 960}, UserInterfaceIdiom::Phone},
      {ScreenClass::iPhone5, {0, 0, 320, 568}, 2, {0, 0, 640, 1136}, UserInterfaceIdiom::Phone},
      {ScreenClass::iPhone6, {0, 0, 375, 667}, 2, {0, 0, 750, 1334}, UserInterfaceIdiom::Phone},
      {ScreenClass::iPhone6Plus, {0, 0, 414, 736}, 3, {0, 0, 1242, 2208}, UserInterfaceIdiom::Phone},
      {ScreenClass::iPad, {0, 0, 768, 1024}, 2, {0, 0, 1536, 2048}, UserInterfaceIdiom::Pad},
  };
  for (const auto& c : cases) {
    // Sets the class on the shared screen, then reads it back through main().
    Screen::setMain(c.screenClass);
    const Screen& s = Screen::main();
    EXPECT_EQ(s.screenClass(), c.screenClass);
    EXPECT_EQ(s.bounds(), c.bounds);
    EXPECT_EQ(s.scale(), c.scale);
    EXPECT_EQ(s.nativeBounds(), c.nativeBounds);
    EXPECT_EQ(s.idiom(), c.idiom);
  }
}

TEST(ScreenTest, DefaultsToIPhone6OnSystem9_3) {
  EXPECT_EQ(Screen::main().screenClass(), ScreenClass::iPhone6);
  EXPECT_EQ(Screen::main().systemVersion(), "9.3");
  EXPECT_EQ(Screen::main().systemMajorVersion(), 9);
  Screen::main().setSystemVersion("7.1.2");
  // Only the digits before the first dot count.
  EXPECT_EQ(Screen::main().systemMajorVersion(), 7);
}

}  // namespace
}  // namespace ui
