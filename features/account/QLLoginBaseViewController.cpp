/*
 * Builds the shared parts of the account-flow pages. viewDidLoad paints the page white, adds the
 * back button and a centred step caption, ends editing on taps outside a field and subscribes to
 * keyboard show and hide notifications, which reach virtual hooks that subclasses override.
 * textFieldWithPlaceHolder makes each field with this page as both of its delegates, so edits come
 * back to textFieldTextDidChanged and to the subclass's shouldChangeCharacters. footerView is
 * built on the first call and cached. Its hotline button leads to didClickCallButton, which asks
 * through an alert before it opens a tel URL. Observers and button actions hold the page weakly,
 * so they do nothing once it is gone.
 */
#include "features/account/QLLoginBaseViewController.h"

#include "core/portal/QLPortal.h"
#include "core/util/Button+SimCategory.h"
#include "core/util/QLProductTexts.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLURL.h"
#include "core/util/View+SimCategory.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/AlertView+QLHelper.h"
#include "kit/Label+QLHelper.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace {

// The theme blue used for the field caret tint, the hotline title and its underline.
const gfx::Color kLoginThemeColor = gfx::Color::rgb(39, 184, 244);

}  // namespace

void QLLoginBaseViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::whiteColor());
  // On the page itself: the pages hide the navigation bar.
  view()->addSubview(backButton());
  // The caption spans the full screen width and sits 92 points down; its text is left to the
  // subclass.
  const double screenWidth = ui::Screen::main().bounds().width();
  stepTipLabel_ = labelWithFrame({0, 92, screenWidth, 30}, gfx::Font::boldSystemFont(17),
                                 gfx::Color::rgb(51, 51, 51));
  stepTipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  view()->addSubview(stepTipLabel_);
  tapResignFirstResponder(*view());
  // The returned tokens are kept in keyboardObservers_; nothing here removes them.
  registerNotifications();
}

void QLLoginBaseViewController::registerNotifications() {
  // The page is captured weakly, so the notification centre does not keep it alive; once the page
  // is gone, lock fails and the block does nothing.
  std::weak_ptr<QLLoginBaseViewController> weak = sharedAs<QLLoginBaseViewController>();
  auto& center = fnd::NotificationCenter::defaultCenter();
  keyboardObservers_.push_back(center.addObserver(
      fnd::kKeyboardWillShowNotification, nullptr, [weak](const fnd::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShowFrameNotification(n);
      }));
  keyboardObservers_.push_back(center.addObserver(
      fnd::kKeyboardWillHideNotification, nullptr, [weak](const fnd::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHideFrameNotification(n);
      }));
}

void QLLoginBaseViewController::keyboardWillShowFrameNotification(const fnd::Notification&) {}

void QLLoginBaseViewController::keyboardWillHideFrameNotification(const fnd::Notification&) {}

void QLLoginBaseViewController::textFieldTextDidChanged(QLTextField&) {}

std::shared_ptr<QLTextField> QLLoginBaseViewController::textFieldWithPlaceHolder(
    const std::string& placeHolder, const std::string& leftImageName,
    const std::string& selectedLeftImageName) {
  const double screenWidth = ui::Screen::main().bounds().width();
  // There are 20 points of margin on each side, so on a 375-point screen the field is 335 wide and
  // 48 high. Its top is 0, for the caller to move.
  auto field = std::make_shared<QLTextField>(gfx::Rect{20, 0, screenWidth - 40, 48});
  // The page becomes both delegates. QLTextFieldDelegate brings textFieldTextDidChanged after each
  // edit, and ui::TextFieldDelegate brings shouldChangeCharacters and shouldReturn, so a subclass
  // handles its fields through overrides alone.
  auto self = sharedAs<QLLoginBaseViewController>();
  field->setTextFieldDelegate(std::static_pointer_cast<QLTextFieldDelegate>(self));
  field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
  field->setFont(gfx::Font::systemFont(16));
  field->setPlaceHolderString(placeHolder, gfx::Color::rgb(179, 184, 190));
  field->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Center);
  field->setLeftViewOffsetX(11);
  field->setLeftViewImage(SimImageCache::imageNamed(leftImageName, true));
  field->setSelectedLeftViewImage(SimImageCache::imageNamed(selectedLeftImageName, true));
  field->setClearImage(SimImageCache::imageNamed("btn_textfield_clear", true));
  field->setInsets({0, 36, -2, 2});
  field->setTextFieldStyle(QLTextField::kPlainStyle);
  field->layer()->setCornerRadius(4);
  field->layer()->setBorderColor(gfx::Color::rgb(204, 204, 204));
  field->layer()->setBorderWidth(0.5);
  field->setBackgroundColor(gfx::Color::whiteColor());
  field->setTintColor(kLoginThemeColor);
  return field;
}

std::shared_ptr<ui::Button> QLLoginBaseViewController::inputTextFieldLeftViewIcon(const std::string& imageName) {
  auto button = btnWithImageNames<ui::Button>({imageName});
  // Setting the frame after creation replaces whatever size the picture would give, so every icon
  // is 45 × 48 whatever its image.
  button->setFrame({14, 0, 45, 48});
  // Interaction is switched on explicitly; the test checks that the icon takes taps.
  button->setUserInteractionEnabled(true);
  return button;
}

const std::shared_ptr<ui::View>& QLLoginBaseViewController::footerView() {
  // Later calls return the cached view untouched, so its top is never recomputed.
  if (footerView_) return footerView_;
  const double screenWidth = ui::Screen::main().bounds().width();
  footerView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, screenWidth, 45});
  // On a 667-point page the footer's top lands at 617, and its 45-point height leaves 5 points
  // below it.
  setTop(*footerView_, height(*view()) - 50);

  // The line of the tip is 12 high, but a label draws only inside its bounds and a line of
  // Chinese at 12 points is 16.8 high: the label grows about that line so nothing is cut off.
  constexpr double kTipLineHeight = 12;
  // A y of -2.5 and a height of 17 centre the label on the 12-point line, spilling 2.5 points
  // above and below.
  auto tip = std::make_shared<ui::Label>(gfx::Rect{0, -2.5, screenWidth, kTipLineHeight + 5});
  tip->setFont(gfx::Font::systemFont(12));
  tip->setTextColor(gfx::Color::rgb(193, 193, 193));
  tip->setTextAlignment(gfx::TextAlignment::Center);
  tip->setText("如有问题, 请拨打客服热线");
  footerView_->addSubview(tip);

  // The button starts at y 18, six points under the tip's nominal line, and is 12 high, so its
  // bottom is at 30, where the underline goes.
  auto call = std::make_shared<SimButton>(gfx::Rect{0, kTipLineHeight + 6, screenWidth, 12});
  call->setTitle(QLProductTexts::hotline());
  call->setTitleColor(kLoginThemeColor);
  call->titleLabel()->setFont(gfx::Font::systemFont(12));
  call->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
  // The page is captured weakly here as well, so the button does not keep it alive.
  std::weak_ptr<QLLoginBaseViewController> weak = sharedAs<QLLoginBaseViewController>();
  call->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->didClickCallButton();
      },
      ui::ControlEventTouchUpInside);
  footerView_->addSubview(call);
  // The number is underlined, as a link is.
  const double textWidth = call->titleLabel()->sizeThatFits({screenWidth, 12}).width;
  auto underline = std::make_shared<ui::View>(
      gfx::Rect{(screenWidth - textWidth) / 2, bottom(*call), textWidth, 0.5});
  underline->setBackgroundColor(kLoginThemeColor);
  // The underline takes no touches of its own.
  underline->setUserInteractionEnabled(false);
  footerView_->addSubview(underline);
  return footerView_;
}

void QLLoginBaseViewController::didClickCallButton() {
  // The number is read once and copied into the alert's block, so the call dials the same number
  // the alert showed.
  const std::string number = QLProductTexts::hotline();
  showAlertViewWithTitle(
      "客服电话", number, "取消", {"拨打"},
      [number](int) {
        if (auto url = ql_toURL("tel://" + number)) QLPortal::openApplicationURL(*url);
      },
      [] {});
}

std::shared_ptr<ui::View> QLLoginBaseViewController::backControl() { return backButton(); }

bool QLLoginBaseViewController::typingFits(const ui::TextField& field, const std::string& replacement,
                                           std::size_t limit) {
  // Length is counted in UTF-16 units. With a limit of 11, a field holding 10 digits accepts one
  // more key and a field holding 11 refuses any insertion. An empty replacement, which is a
  // deletion, passes at any length.
  return replacement.empty() || fnd::utf16Length(field.text()) < limit;
}
