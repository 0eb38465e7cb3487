#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/QLActionSheetItem.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
}  // namespace ui

// A row of the action sheet: one full-width rounded button that runs didSelectBlock.
class QLActionSheetCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<QLActionSheetCell> make(const std::string& reuseIdentifier);
  explicit QLActionSheetCell(const std::string& reuseIdentifier);

  const std::shared_ptr<ui::Button>& itemButton();
  const QLActionSheetItem& sheetItem() const { return sheetItem_; }
  // The plain look comes back first, so a reused cell never keeps another row's mark.
  void setSheetItem(const QLActionSheetItem& item);
  void setDidSelectBlock(std::function<void()> block) { didSelectBlock_ = std::move(block); }

  std::string className() const override { return "QLActionSheetCell"; }

 private:
  void applyPlainBackground();

  std::shared_ptr<ui::Button> itemButton_;
  QLActionSheetItem sheetItem_;
  std::function<void()> didSelectBlock_;
};
