#pragma once
#include <string>
#include <vector>

#include "kit/QLActionSheetItem.h"
#include "kit/QLActionSheetItemsProtocol.h"

// The rows of an action sheet in the order added, and its optional title.
class QLActionSheetItems : public QLActionSheetItemsProtocol {
 public:
  void addItemWithLabelText(const fnd::Json& labelText, unsigned style, bool shouldDismiss) override;
  void addItemsTitle(const std::string& title) override { itemsTitle_ = title; }

  // Empty: no title line.
  const std::string& itemsTitle() const { return itemsTitle_; }
  const std::vector<QLActionSheetItem>& itemsArray() const { return itemsArray_; }
  long count() const { return static_cast<long>(itemsArray_.size()); }

 private:
  std::string itemsTitle_;
  std::vector<QLActionSheetItem> itemsArray_;
};
