/*
 * Builds the 50-point top bar, with a back button and a section name, starting transparent and
 * placed just above its parent's top edge. Visibility goes through showOrHide, which fades the bar
 * out when it is fully shown and fades it in only while allScreenStatus_ is set. showImmediately
 * and hideImmediately set that flag and the alpha together. In full screen, layoutSubviews
 * stretches the bar along the screen's long side.
 */
#include "features/video/VideoTopView.h"

#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace {

// Sizes the name label; longer names are truncated by the label.
constexpr const char* kVideoTopNameSizingText = "这里是知识点最多显示内容...";
constexpr double kVideoTopHeight = 50;

}  // namespace

std::shared_ptr<VideoTopView> VideoTopView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<VideoTopView>(frame);
  view->initSubviews(frame);
  std::weak_ptr<VideoTopView> weak = view;
  view->backBut_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->backButClicked();
  }, ui::ControlEventTouchUpInside);
  return view;
}

// Only the frame's width is used; the bar is always 50 high at 0, 0.
VideoTopView::VideoTopView(const gfx::Rect& frame)
    : ui::View({0, 0, frame.width(), kVideoTopHeight}) {}

void VideoTopView::initSubviews(const gfx::Rect& frame) {
  setBackgroundColor(gfx::Color::clear());
  backView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, frame.width(), kVideoTopHeight});
  backView_->setBackgroundColor(gfx::Color::black());
  backView_->setAlpha(0.6);
  addSubview(backView_);
  // A centre at −25 puts the whole bar above the origin, from −50 to 0, until the owner moves it.
  setCenterY(*this, -kVideoTopHeight / 2);

  backBut_ = ui::Button::make(ui::ButtonType::Custom, {0, 0, 45, kVideoTopHeight});
  // (50 − 15) / 2 = 17.5 above and below centres the 15-point icon.
  double inset = (kVideoTopHeight - 15) / 2;
  backBut_->setImageEdgeInsets({inset, 17, inset, 20});
  auto back = SimImageCache::imageNamed("challenge_videoBack", false);
  backBut_->setImage(back, ui::ControlStateNormal);
  backBut_->setImage(back, ui::ControlStateHighlighted);
  addSubview(backBut_);

  nameLabel_ = std::make_shared<ui::Label>();
  gfx::Font font = gfx::Font::systemFont(15);
  nameLabel_->setFont(font);
  nameLabel_->setTextColor(gfx::Color::whiteColor());
  setSize(*nameLabel_, ql_sizeWithFont(kVideoTopNameSizingText, font));
  setCenterY(*nameLabel_, centerY(*backBut_));
  setLeft(*nameLabel_, right(*backBut_));
  nameLabel_->setText(kVideoTopNameSizingText);
  addSubview(nameLabel_);
  // Starts fully transparent and appears only through the show methods.
  setAlpha(0);
}

void VideoTopView::setSectionName(const std::string& name) { nameLabel_->setText(name); }

// With no block set, a press does nothing and does not even hide the bar.
void VideoTopView::backButClicked() {
  if (!backBlock_) return;
  setAlpha(0);
  backBlock_();
}

// Only an alpha of exactly 1 counts as shown. Any other alpha shows the bar, but only in full
// screen.
void VideoTopView::showOrHide() {
  if (alpha() == 1) hideFromSuper();
  else if (allScreenStatus_) showInSuperView();
}

void VideoTopView::showInSuperView() {
  ui::ViewAnimation::animate(fnd::Seconds(0.5), [this] { setAlpha(1); });
}

void VideoTopView::hideFromSuper() {
  ui::ViewAnimation::animate(fnd::Seconds(0.5), [this] { setAlpha(0); });
}

void VideoTopView::showImmediately() {
  allScreenStatus_ = true;
  setAlpha(1);
}

void VideoTopView::hideImmediately() {
  allScreenStatus_ = false;
  setAlpha(0);
}

void VideoTopView::layoutSubviews() {
  ui::View::layoutSubviews();
  // In the small mode the frame is left as it was set.
  if (!allScreenStatus_) return;
  auto parent = superview();
  if (!parent) return;
  // Counter-scaled inside the turned video view, the bar measures along the screen's long
  // side; a transformed layer keeps that length in its bounds.
  double length = ui::Screen::main().bounds().height();
  setBounds({0, 0, length, kVideoTopHeight});
  setOrigin(*this, {0, 0});
  setWidth(*backView_, length);
}
