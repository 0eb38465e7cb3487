/*
 * Appends a sheet item built from JSON, silently dropping any label that is not a JSON string.
 */
#include "kit/QLActionSheetItems.h"

#include <nlohmann/json.hpp>

void QLActionSheetItems::addItemWithLabelText(const fnd::Json& labelText, unsigned style, bool shouldDismiss) {
  if (!labelText.is_string()) return;
  itemsArray_.push_back({labelText.get<std::string>(), style, shouldDismiss});
}
