#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}

// The video's top bar: back button and section name over a dark backing, 50 high. It only
// ever fades in while in full-screen mode, where the back button makes sense.
class VideoTopView : public ui::View {
 public:
  static std::shared_ptr<VideoTopView> make(const gfx::Rect& frame);
  // Use make(); the bare constructor leaves the view empty.
  explicit VideoTopView(const gfx::Rect& frame);

  const std::shared_ptr<ui::View>& backView() const { return backView_; }
  const std::shared_ptr<ui::Button>& backBut() const { return backBut_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  void setBackBlock(std::function<void()> block) { backBlock_ = std::move(block); }
  bool allScreenStatus() const { return allScreenStatus_; }
  void setAllScreenStatus(bool status) { allScreenStatus_ = status; }

  void setSectionName(const std::string& name);
  void backButClicked();
  void showOrHide();
  void showInSuperView();
  void hideFromSuper();
  void showImmediately();
  void hideImmediately();

  void layoutSubviews() override;
  std::string className() const override { return "VideoTopView"; }

 private:
  // Subviews join once the view is shared: adding one needs the parent's shared_from_this.
  void initSubviews(const gfx::Rect& frame);
  std::shared_ptr<ui::View> backView_;
  std::shared_ptr<ui::Button> backBut_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::function<void()> backBlock_;
  bool allScreenStatus_ = false;
};
