#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Default };

// A row of a table: a content view for the cell's own subviews and, made on first use,
// the standard labels and image. Fixed layout of ours (15-point margins):
// - Default: image at x 15 centred vertically, text label after it (15 apart) to the
//   right margin, full height;
// - Value1: text label on the left, detail label right-aligned against the right margin;
// - Subtitle: text over detail, the pair centred vertically.
// An accessory takes 33 points on the right (the content view narrows by that much).
class TableViewCell : public View {
 public:
  static constexpr double kMargin = 15;
  static constexpr double kAccessoryWidth = 33;

  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<View>& contentView();
  const std::shared_ptr<Label>& textLabel();
  // Null for the default style, which has none.
  std::shared_ptr<Label> detailTextLabel();
  const std::shared_ptr<ImageView>& imageView();

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType t);
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  // Shown while selected or highlighted; a light grey view unless set.
  const std::shared_ptr<View>& selectedBackgroundView();
  void setSelectedBackgroundView(std::shared_ptr<View> v);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);

  // Called before the table hands the cell out again.
  virtual void prepareForReuse();

  void layoutSubviews() override;
  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  std::string className() const override { return "TableViewCell"; }

 private:
  void updateSelectionLook();
  void setupStandardViews();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<View> accessoryIndicator_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace ui
