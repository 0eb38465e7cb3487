#pragma once
#include <string>

namespace ui {

// What typing reaches: the first responder, when it takes text. Every edit goes through
// the input's own checks (its delegate's veto), as keys on the phone do.
class TextInput {
 public:
  virtual ~TextInput() = default;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
  // The return key.
  virtual void insertReturn() = 0;
};

}  // namespace ui
