#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/TableViewCell.h"

class SimBadgeView;
class SimLineView;

// The base of the app's list rows: fixed fonts and colours for the two labels, hairlines
// along the top and bottom edges, per-label frames that override the standard layout, a red
// dot after the title and switches for touches and the selection look.
//
// A custom frame replaces only the components of the standard frame that are above 0, so
// (20, 0, 0, 0) moves a label to x 20 and keeps the rest. An offset is applied once: the
// first layout turns the moved frame into the custom frame, which then stays put whatever
// the cell's size does later.
class SimCommonCell : public ui::TableViewCell {
 public:
  static constexpr double kSideMargin = 15;
  static constexpr double kImageTitleGap = 10;
  static constexpr double kTitleDetailGap = 5;
  static constexpr double kBadgeSize = 6;

  // Cells are made through initWithStyle, which sets up the labels' look.
  explicit SimCommonCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});
  template <class Cell = SimCommonCell>
  static std::shared_ptr<Cell> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = std::make_shared<Cell>(style, std::move(reuseIdentifier));
    static_cast<SimCommonCell&>(*cell).setUpLook();
    return cell;
  }

  // Each component of `base` that `custom` has above 0 is replaced by it.
  static gfx::Rect frameBaseFrame(const gfx::Rect& base, const gfx::Rect& custom);
  static gfx::Rect frameBaseFrame(const gfx::Rect& base, gfx::Point offset);

  gfx::Rect imageCustomFrame() const { return imageCustomFrame_; }
  void setImageCustomFrame(const gfx::Rect& r) { imageCustomFrame_ = r; setNeedsLayout(); }
  gfx::Rect textLbCustomFrame() const { return textLbCustomFrame_; }
  void setTextLbCustomFrame(const gfx::Rect& r) { textLbCustomFrame_ = r; setNeedsLayout(); }
  gfx::Rect detailLbCustomFrame() const { return detailLbCustomFrame_; }
  void setDetailLbCustomFrame(const gfx::Rect& r) { detailLbCustomFrame_ = r; setNeedsLayout(); }
  gfx::Point imageOffset() const { return imageOffset_; }
  void setImageOffset(gfx::Point p) { imageOffset_ = p; setNeedsLayout(); }
  gfx::Point textLbOffset() const { return textLbOffset_; }
  void setTextLbOffset(gfx::Point p) { textLbOffset_ = p; setNeedsLayout(); }
  gfx::Point detailLbOffset() const { return detailLbOffset_; }
  void setDetailLbOffset(gfx::Point p) { detailLbOffset_ = p; setNeedsLayout(); }
  // Above 0: the accessory view's x.
  double accessoryViewLeft() const { return accessoryViewLeft_; }
  void setAccessoryViewLeft(double x) { accessoryViewLeft_ = x; setNeedsLayout(); }

  std::optional<gfx::Color> cellBgColor() const { return cellBgColor_; }
  void setCellBgColor(std::optional<gfx::Color> color);
  bool bShowTopDivideLine() const { return topLine_ != nullptr; }
  void setBShowTopDivideLine(bool show);
  bool bShowBottomDivideLine() const { return bottomLine_ != nullptr; }
  void setBShowBottomDivideLine(bool show);
  // Left inset of both hairlines; below 0 they start at the title's x.
  double lineOffX() const { return lineOffX_; }
  void setLineOffX(double x) { lineOffX_ = x; setNeedsLayout(); }
  bool showBadge() const { return showBadge_; }
  void setShowBadge(bool show) { showBadge_ = show; setNeedsLayout(); }
  bool enable() const { return enable_; }
  void setEnable(bool enable);
  bool enableSelectEffect() const { return enableSelectEffect_; }
  void setEnableSelectEffect(bool enable);
  // The standard disclosure picture as the accessory view, or none.
  void showCommonAccessoryView(bool show);

  const std::shared_ptr<SimLineView>& topLine() const { return topLine_; }
  const std::shared_ptr<SimLineView>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<SimBadgeView>& badgeView() const { return badgeView_; }

  void layoutSubviews() override;
  std::string className() const override { return "SimCommonCell"; }

 private:
  void setUpLook();
  // Makes the hairline once and adds it, or removes and drops it.
  void showLine(std::shared_ptr<SimLineView>& line, bool show);
  // Applies the custom frame (or turns the offset into one); false when neither is set.
  static bool applyCustomFrame(ui::View& view, gfx::Rect& customFrame, gfx::Point offset);

  gfx::Rect imageCustomFrame_;
  gfx::Rect textLbCustomFrame_;
  gfx::Rect detailLbCustomFrame_;
  gfx::Point imageOffset_;
  gfx::Point textLbOffset_;
  gfx::Point detailLbOffset_;
  double accessoryViewLeft_ = 0;
  std::optional<gfx::Color> cellBgColor_;
  double lineOffX_ = -1;
  bool showBadge_ = false;
  bool enable_ = true;
  bool enableSelectEffect_ = false;
  std::shared_ptr<SimLineView> topLine_;
  std::shared_ptr<SimLineView> bottomLine_;
  std::shared_ptr<SimBadgeView> badgeView_;
};
