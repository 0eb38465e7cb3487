#pragma once
#include <string>

#include "fnd/Json.h"

// What a caller's item block may do to fill an action sheet.
class QLActionSheetItemsProtocol {
 public:
  virtual ~QLActionSheetItemsProtocol() = default;
  // Adds a row when the label is a string; anything else adds nothing.
  virtual void addItemWithLabelText(const fnd::Json& labelText, unsigned style, bool shouldDismiss) = 0;
  virtual void addItemsTitle(const std::string& /*title*/) {}
};
