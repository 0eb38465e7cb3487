#pragma once
#include <string>

#include "kit/SimCommonCell.h"
#include "ui/IndexPath.h"

// A list row that knows which row of its table it shows; the table's data source sets it.
class QLBaseTableViewCell : public SimCommonCell {
 public:
  using SimCommonCell::SimCommonCell;

  ui::IndexPath indexPath() const { return indexPath_; }
  void setIndexPath(ui::IndexPath indexPath) { indexPath_ = indexPath; }

  std::string className() const override { return "QLBaseTableViewCell"; }

 private:
  ui::IndexPath indexPath_;
};
