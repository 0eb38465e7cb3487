#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The kit's placeholder: a named icon above a text of any length, put into a view with the
// class methods. With room for both they are centred together (shifted up by
// contentOffset); otherwise the text alone fills the view. With a touch block, a tap removes
// the placeholder and then runs the block.
class SimEmptyView : public ui::View {
 public:
  static constexpr double kGap = 15;

  // Replaces the placeholders already in `view` with a new one of its bounds.
  static std::shared_ptr<SimEmptyView> showInView(const std::shared_ptr<ui::View>& view, const std::string& iconName,
                                                  const std::string& content, std::function<void()> touch);
  // Removes the placeholders that are direct subviews of `view`, dropping their blocks.
  static void removeFromView(ui::View& view);

  explicit SimEmptyView(const gfx::Rect& frame = {});

  void showWithIconName(const std::string& iconName, const std::string& content, std::function<void()> touch);
  const std::shared_ptr<ui::Label>& emptyLb() const { return emptyLb_; }
  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  double contentOffset() const { return contentOffset_; }
  void setContentOffset(double offset);
  void setTouchBlock(std::function<void()> block) { touchBlock_ = std::move(block); }

  std::string className() const override { return "SimEmptyView"; }

 private:
  void handleTap();

  std::function<void()> touchBlock_;
  std::shared_ptr<ui::Label> emptyLb_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::View> contentView_;
  double contentOffset_ = 0;
};
