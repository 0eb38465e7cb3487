#pragma once
#include <string>

namespace ui {

// Typing for tests and the simulator: keys go to the application's first responder, one
// character (code point) at a time, through its delegate like real key presses. Nothing
// happens when no text input is first responder. "\n" presses return; "\b" deletes
// backward.
class TextInputDriver {
 public:
  // False when no text input was there to take the keys.
  static bool typeText(const std::string& text);
  static bool deleteBackward(int count = 1);
  static bool pressReturn();
};

}  // namespace ui
