/*
 * Builds and shows a centred alert card. build lays out the title, message, a thin line and a row
 * of buttons from the top down, then sets the card's height to the last button's bottom. show
 * wraps the card in a SimPopKit pop-up and keeps only a weak pointer to it, and that pointer
 * doubles as the shown flag. A press runs didClickOnBtn, which asks the control block or tells the
 * dismiss block; dismissAlertView then clears the pointer before the kit closes, so presses during
 * the close are ignored. A process-wide optional holds the primary button colour, which build
 * reads.
 */
#include "kit/SimAlertView.h"

#include <limits>
#include <optional>

#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "fnd/Log.h"
#include "kit/SimLineView.h"
#include "kit/SimPopKit.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {

std::optional<gfx::Color>& defaultButtonTitleColor() {
  // Empty until the setter runs; cards built earlier keep the colour they were built with.
  static std::optional<gfx::Color> color;
  return color;
}

constexpr const char* kFallbackButtonTitle = "知道了";

std::shared_ptr<ui::Label> alertLabel(const std::string& text, double y, double width, const gfx::Font& font,
                                      gfx::Color color) {
  // The height comes from measuring the text at the given width with unbounded height, and
  // numberOfLines 0 lets the label show every line.
  double height = text.empty()
                      ? 0
                      : ql_bounceWithSize(text, {width, std::numeric_limits<double>::max()}, font).height;
  // Every label starts at x 10, centring a width of the card width less 20.
  auto label = std::make_shared<ui::Label>(gfx::Rect{10, y, width, height});
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->setBackgroundColor(gfx::Color::clear());
  label->setNumberOfLines(0);
  label->setText(text);
  return label;
}

}  // namespace

void SimAlertViewSetDefaultBtnTitleColor(gfx::Color color) { defaultButtonTitleColor() = color; }

std::shared_ptr<SimAlertView> SimAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                          const std::vector<std::string>& btns) {
  // build runs after make_shared because the button targets take a weak pointer through sharedAs.
  auto alert = std::make_shared<SimAlertView>();
  alert->build(title, message, btns);
  return alert;
}

std::shared_ptr<SimAlertView> SimAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                          const std::vector<std::string>& btns,
                                                          std::function<void(int)> dismissBlock) {
  auto alert = initWithTitle(title, message, btns);
  alert->dismissBlock_ = std::move(dismissBlock);
  return alert;
}

std::shared_ptr<SimAlertView> SimAlertView::initWithTitleControlDismissBlock(
    const std::string& title, const std::string& message, const std::vector<std::string>& btns,
    std::function<bool(int)> controlDismissBlock) {
  auto alert = initWithTitle(title, message, btns);
  alert->controlDismissBlock_ = std::move(controlDismissBlock);
  return alert;
}

SimAlertView::SimAlertView() = default;

SimAlertView::~SimAlertView() { fnd::log("dealloc"); }

void SimAlertView::build(const std::string& title, const std::string& message, std::vector<std::string> btns) {
  // A card given no titles gets one fallback button, so it always has a button that closes it.
  if (btns.empty()) btns.push_back(kFallbackButtonTitle);
  double cardWidth = ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 320 : 260;
  // The gap is 10 when both title and message are present, else 20; it goes above the first label,
  // between the labels and under the last.
  double gap = !title.empty() && !message.empty() ? 10 : 20;
  setFrame({0, 0, cardWidth, 0});
  setBackgroundColor(gfx::Color::whiteColor());
  layer()->setCornerRadius(8);
  layer()->setMasksToBounds(true);

  double y = gap;
  if (!title.empty()) {
    titleLabel_ = alertLabel(title, gap, cardWidth - 20, gfx::Font::systemFont(15), gfx::Color::rgb(63, 63, 63));
    addSubview(titleLabel_);
    // A 21-high title at 10 ends at 31, so the message starts at 41; an 18.2-high message then
    // puts the line at 69.2.
    y = gap + bottom(*titleLabel_);
  }
  if (!message.empty()) {
    messageLabel_ = alertLabel(message, y, cardWidth - 20, gfx::Font::systemFont(13), gfx::Color::rgb(85, 85, 85));
    messageLabel_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    addSubview(messageLabel_);
    y = gap + bottom(*messageLabel_);
  }
  auto line = SimLineView::initWithWidth(cardWidth);
  setTop(*line, y);
  addSubview(line);

  double lineTop = y;
  // The phone works the width out in single precision.
  double buttonWidth = static_cast<float>(cardWidth) / static_cast<float>(btns.size());
  std::weak_ptr<SimAlertView> weakSelf = sharedAs<SimAlertView>();
  for (std::size_t i = 0; i < btns.size(); ++i) {
    auto button = ui::Button::make(ui::ButtonType::Custom);
    // Buttons start 2 below the line; with two buttons on a 260 card each is 130 wide, at 0 and
    // 130.
    button->setFrame({static_cast<double>(i) * buttonWidth, lineTop + 2, buttonWidth, kButtonHeight});
    button->setTag(static_cast<int>(i));
    button->setTitle(btns[i]);
    button->titleLabel()->setFont(gfx::Font::boldSystemFont(15));
    button->setTitleEdgeInsets({-3, 0, 0, 0});
    button->setBackgroundColor(gfx::Color::clear());
    button->addTarget(
        [weakSelf](ui::Control& sender, const ui::Event*) {
          if (auto self = weakSelf.lock()) self->didClickOnBtn(sender.tag());
        },
        ui::ControlEventTouchUpInside);
    // Only the last button is primary and takes the set default or RGB 70, 183, 137; the others
    // are grey, each with a 1-wide separator ending at its right edge, e.g. at x 129.
    bool last = i + 1 == btns.size();
    if (last) {
      button->setTitleColor(defaultButtonTitleColor().value_or(gfx::Color::rgb(70, 183, 137)));
    } else {
      button->setTitleColor(gfx::Color::rgb(133, 133, 133));
      auto separator = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("part_line", true));
      separator->setFrame({right(*button) - 1, lineTop + 2, 1, 40});
      addSubview(separator);
    }
    addSubview(button);
    buttons_.push_back(button);
  }
  // After the fallback there is at least one button, so the height is lineTop + 2 + 44, e.g. 69.2
  // + 46 = 115.2.
  setHeight(*this, buttons_.empty() ? y : bottom(*buttons_.back()));
}

void SimAlertView::setMsgTextAlignment(gfx::TextAlignment alignment) {
  if (messageLabel_) messageLabel_->setTextAlignment(alignment);
}

void SimAlertView::show() {
  // A live kit means the card is shown, so a second show returns here.
  if (!popKit_.expired()) return;
  auto kit = SimPopKit::init();
  popKit_ = kit;
  // Taps outside the card do not close it.
  kit->setBTapDismiss(false);
  kit->popView(sharedAs<SimAlertView>(), SimPopKit::kScale);
  std::weak_ptr<SimAlertView> weakSelf = sharedAs<SimAlertView>();
  kit->setDismissBlock([weakSelf] {
    // However the kit closes, including when every pop-up is closed, this clears the pointer so
    // show works again.
    if (auto self = weakSelf.lock()) self->popKit_.reset();
  });
}

void SimAlertView::dismissAlertView() {
  // The container outlives the close animation on its own; the card lets it go now.
  auto kit = popKit_.lock();
  // Clearing before dismiss makes didClickOnBtn return early from now on, even while the kit
  // animates out.
  popKit_.reset();
  if (!kit) return;
  kit->dismiss(true);
}

void SimAlertView::didClickOnBtn(int index) {
  // Ignores presses when the card is not shown or is already closing.
  if (popKit_.expired()) return;
  // With a control block set, the dismiss block is never called; a false answer keeps the card and
  // the kit.
  if (controlDismissBlock_) {
    if (!controlDismissBlock_(index)) return;
  } else if (dismissBlock_) {
    dismissBlock_(index);
  }
  dismissAlertView();
}
