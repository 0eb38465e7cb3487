#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class QLBaseModel;
class QLTagItemView;
namespace ui {
class Label;
}  // namespace ui

// One row of either children-tab list: the record's picture (with the score badge of a
// behaviour record), its title over a detail line, and the right rate of a study record on
// the right, over a hairline. Laid out for a row of s(68); sizes follow the screen's width.
class QLChildActivityTagCell : public ui::TableViewCell {
 public:
  // Views can take subviews only once they are owned, so cells are made here.
  static std::shared_ptr<QLChildActivityTagCell> make(const std::string& reuseIdentifier);
  explicit QLChildActivityTagCell(const std::string& reuseIdentifier);

  // A QLBehaviourModel shows as a behaviour record, anything else as a study record.
  void setDataModel(std::shared_ptr<QLBaseModel> model);
  const std::shared_ptr<QLBaseModel>& dataModel() const { return dataModel_; }

  const std::shared_ptr<QLTagItemView>& tagView() const { return tagView_; }
  const std::shared_ptr<ui::View>& infoView() const { return infoView_; }
  const std::shared_ptr<ui::Label>& titLabel() const { return titLabel_; }
  const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
  const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }
  const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLChildActivityTagCell"; }

 private:
  void setUpViews();

  std::shared_ptr<QLBaseModel> dataModel_;
  std::shared_ptr<QLTagItemView> tagView_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<ui::Label> titLabel_;
  std::shared_ptr<ui::Label> detailLabel_;
  std::shared_ptr<ui::Label> numLabel_;
  std::shared_ptr<ui::View> bottomLine_;
};
