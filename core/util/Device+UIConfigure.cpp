/*
 * Maps an idiom and screen size to a screen-class name by testing heights first, then widths, each
 * within a small tolerance. The device form keeps its first answer for the whole process.
 */
#include "core/util/Device+UIConfigure.h"

#include <cmath>

#include "ui/Device.h"

namespace {
bool near(double a, double b) { return std::fabs(a - b) < 0.00001; }
}  // namespace

std::string ql_UIConfigPlatformStringFor(ui::UserInterfaceIdiom idiom, gfx::Size size) {
  // The idiom alone decides iPad; the size is never looked at.
  if (idiom == ui::UserInterfaceIdiom::Pad) return "iPad";
  if (near(size.height, 480)) return "iPhone4";
  if (near(size.height, 568)) return "iPhone5";
  if (near(size.width, 375)) return "iPhone6";
  if (near(size.width, 414)) return "iPhone6P";
  return "iPhone4";
}

std::string ql_UIConfigPlatformString(const ui::Device& device) {
  static const std::string value =
      ql_UIConfigPlatformStringFor(device.userInterfaceIdiom(), ui::Screen::main().bounds().size);
  return value;
}
