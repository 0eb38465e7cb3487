/*
 * Maps each ScreenClass to a fixed point size, scale and idiom, served through one process-wide
 * Screen. The getters look the facts up again on every call, so a setMain shows in every later
 * query without rebuilding anything.
 */
#include "ui/Screen.h"

#include <cstdlib>

namespace ui {

namespace {
struct ScreenFacts {
  double width, height, scale;
  UserInterfaceIdiom idiom;
};

// The return after the switch covers a value outside the enumerators and gives the iPhone 6 facts.
ScreenFacts factsOf(ScreenClass c) {
  switch (c) {
    case ScreenClass::iPhone4: return {320, 480, 2, UserInterfaceIdiom::Phone};
    case ScreenClass::iPhone5: return {320, 568, 2, UserInterfaceIdiom::Phone};
    case ScreenClass::iPhone6: return {375, 667, 2, UserInterfaceIdiom::Phone};
    case ScreenClass::iPhone6Plus: return {414, 736, 3, UserInterfaceIdiom::Phone};
    case ScreenClass::iPad: return {768, 1024, 2, UserInterfaceIdiom::Pad};
  }
  return {375, 667, 2, UserInterfaceIdiom::Phone};
}
}  // namespace

// Created on first use and shared by every caller for the life of the process.
Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::setMain(ScreenClass screenClass) { main().class_ = screenClass; }

gfx::Rect Screen::bounds() const {
  auto f = factsOf(class_);
  return {0, 0, f.width, f.height};
}

double Screen::scale() const { return factsOf(class_).scale; }

// Pixels are points times scale, e.g. iPhone 6 Plus 414×736 at 3 gives 1242×2208.
gfx::Rect Screen::nativeBounds() const {
  auto f = factsOf(class_);
  return {0, 0, f.width * f.scale, f.height * f.scale};
}

UserInterfaceIdiom Screen::idiom() const { return factsOf(class_).idiom; }

// atoi reads only the leading digits: "7.1.2" gives 7, and a string with no leading digit gives 0.
int Screen::systemMajorVersion() const { return std::atoi(systemVersion_.c_str()); }

}  // namespace ui
