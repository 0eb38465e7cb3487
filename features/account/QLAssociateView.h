#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class QLLineSpacingLabel;

// The white panel a tab screen lays over its content while the parent has no linked child,
// with a button that opens the link form. Shown panels are kept in one process-wide list
// until a child gets linked: then each panel's block runs, in the order the panels were
// shown, and every panel goes, wherever its host is by then. A sign-out drops, unrun, the
// panels whose host is gone. Main thread only.
class QLAssociateView : public ui::View {
 public:
  // Shows a panel over `host`'s content unless `host` already holds one as a direct subview;
  // then the existing panel keeps its own block and `associateSuccessBlock` is dropped.
  static void showInView(const std::shared_ptr<ui::View>& host, std::function<void()> associateSuccessBlock);
  // Takes `host`'s panel away unrun, as when its parent signs out: the next one may have a
  // child.
  static void removeFromView(const std::shared_ptr<ui::View>& host);
  // A child has been linked: runs every shown panel's block and removes the panels.
  static void associteSuccessNotification();
  // The panels shown since the last success, in show order.
  static std::size_t shownCount();
  // Lets go, unrun, the panels whose host is gone, as a sign-out does (and a test's end).
  static void dropPanelsWhoseHostIsGone();

  // Screen-wide from 64 points down, keeping the frame's height; its views come with
  // build().
  explicit QLAssociateView(const gfx::Rect& frame);
  // Adds the icon, the tip and the button (subviews need the panel to be shared).
  void build();

  const std::shared_ptr<ui::ImageView>& iconView();
  const std::shared_ptr<QLLineSpacingLabel>& tipLabel();
  const std::shared_ptr<ui::Button>& associateButton();
  const std::function<void()>& associateSuccessBlock() const { return associateSuccessBlock_; }
  void setAssociateSuccessBlock(std::function<void()> block) { associateSuccessBlock_ = std::move(block); }

  // Presents the link form, in a stack of its own, over what the parent sees.
  void didClickAssociateButton();

  std::string className() const override { return "QLAssociateView"; }

 private:
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<QLLineSpacingLabel> tipLabel_;
  std::shared_ptr<ui::Button> associateButton_;
  std::function<void()> associateSuccessBlock_;
};
