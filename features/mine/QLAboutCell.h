#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class QLLine;
namespace ui {
class Label;
}  // namespace ui

// One row of the about screen: a title on the left and its value on the right, with an
// inset line under it, or a full-width one under the last row.
class QLAboutCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AboutCell";

  // Views can take subviews only once they are owned, so cells are made here.
  static std::shared_ptr<QLAboutCell> make(const std::string& reuseIdentifier = kReuseIdentifier);

  explicit QLAboutCell(const std::string& reuseIdentifier);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::string& content() const { return content_; }
  void setContent(const std::string& content);
  bool isShowBottomLine() const { return isShowBottomLine_; }
  // The inset line, or else the full-width one.
  void setIsShowBottomLine(bool show);
  bool isStress() const { return isStress_; }
  // Values a parent may act on (the hotline, the e-mail) stand out in the theme colour.
  void setIsStress(bool stress);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& contentLab() const { return contentLab_; }
  const std::shared_ptr<QLLine>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<QLLine>& seperateLine() const { return seperateLine_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLAboutCell"; }

 private:
  void setUpViews();

  std::string title_;
  std::string content_;
  bool isShowBottomLine_ = true;
  bool isStress_ = false;
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> contentLab_;
  std::shared_ptr<QLLine> bottomLine_;
  std::shared_ptr<QLLine> seperateLine_;
};
