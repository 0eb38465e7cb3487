#pragma once
#include <string>

#include "gfx/Geometry.h"
#include "ui/Screen.h"

namespace ui {
class Device;
}  // namespace ui

// The screen class that picks sizes, fonts and images: "iPhone4", "iPhone5", "iPhone6",
// "iPhone6P" or "iPad", decided once per process from the main screen.
std::string ql_UIConfigPlatformString(const ui::Device& device);

// The screen class of a screen of that idiom and size; phones of an unknown size count as
// "iPhone4".
std::string ql_UIConfigPlatformStringFor(ui::UserInterfaceIdiom idiom, gfx::Size screenSize);
