/*
 * Sends key strings to the application's first responder when it is a TextInput. The input is
 * looked up again before every key, because a key such as return can end editing partway through
 * the string.
 */
#include "ui/TextInputDriver.h"

#include <memory>

#include "fnd/Text.h"
#include "ui/Application.h"
#include "ui/TextInput.h"

namespace ui {

namespace {

std::shared_ptr<TextInput> currentInput() {
  return std::dynamic_pointer_cast<TextInput>(Application::shared().firstResponder());
}

}  // namespace

bool TextInputDriver::typeText(const std::string& text) {
  if (!currentInput()) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    auto input = currentInput();
    // Once typing has started, losing the input counts as success, not as a missing input.
    if (!input) return true;  // a key (return) ended the editing
    auto cp = fnd::decodeUtf8At(text, i);
    // A zero decoded length is treated as one byte, so the loop always moves forward.
    std::size_t length = cp.length > 0 ? cp.length : 1;
    std::string key = text.substr(i, length);
    i += length;
    if (key == "\n") input->insertReturn();
    else if (key == "\b") input->deleteBackward();
    else input->insertText(key);
  }
  return true;
}

bool TextInputDriver::deleteBackward(int count) {
  for (int i = 0; i < count; ++i) {
    auto input = currentInput();
    // Reports success if at least one deletion reached an input.
    if (!input) return i > 0;
    input->deleteBackward();
  }
  return true;
}

bool TextInputDriver::pressReturn() {
  auto input = currentInput();
  if (!input) return false;
  input->insertReturn();
  return true;
}

}  // namespace ui
