#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class Button;
}  // namespace ui

// The button row of a status: praise and comment, round-cornered with a thin border, each
// taking touches 10 points above and below and 25 points to either side of it.
class QLStatusCellOperationView : public ui::View {
 public:
  explicit QLStatusCellOperationView(const gfx::Rect& frame = {});

  const std::shared_ptr<ui::Button>& praiseButton() {
    makeSubviews();
    return praiseButton_;
  }
  const std::shared_ptr<ui::Button>& commentButton() {
    makeSubviews();
    return commentButton_;
  }
  void setDidClickPraiseButtonBlock(std::function<void()> b) { didClickPraiseButtonBlock_ = std::move(b); }
  void setDidClickCommentButtonBlock(std::function<void()> b) { didClickCommentButtonBlock_ = std::move(b); }

  // Shows the praised or unpraised picture; praising with `animate` bounces the button
  // (1.2, 0.9, then 1.0 in three steps of 0.2 s).
  void setPraise(bool praised, bool animate);
  static std::shared_ptr<const gfx::Image> praiseImage();
  static std::shared_ptr<const gfx::Image> unPraiseImage();

  std::string className() const override { return "QLStatusCellOperationView"; }

 private:
  void makeSubviews();
  std::shared_ptr<ui::Button> buttonWithImage(std::shared_ptr<const gfx::Image> image, double x,
                                              std::function<void()> action);
  void praiseAnimation();

  std::shared_ptr<ui::Button> praiseButton_;
  std::shared_ptr<ui::Button> commentButton_;
  std::function<void()> didClickPraiseButtonBlock_;
  std::function<void()> didClickCommentButtonBlock_;
  bool madeSubviews_ = false;
};
