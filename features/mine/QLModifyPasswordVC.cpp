/*
 * A change-password screen: three secure fields, a cancel button that pops the screen, and a save
 * button that is enabled only while the input is complete and no request is outstanding. Save
 * checks that the two new entries match, then sends the original and new password to the
 * modify-password path. The saving_ flag is shared between save, the reply handlers and
 * setSaveEnabled, so there is one request at a time. A success updates the signed-in user and pops
 * the screen; a failure goes through didFail, which sorts out a change cut off by sign-out before
 * showing a common error.
 */
#include "features/mine/QLModifyPasswordVC.h"

#include <nlohmann/json.hpp>

#include "core/model/QLBaseModel.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/QLCutWriteSettlement.h"
#include "core/util/View+SimCategory.h"
#include "fnd/Text.h"
#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/SimAlertView.h"
#include "kit/SimLoading.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

constexpr const char* kModifyPasswordPath = "/parent/user/modify-password";
constexpr const char* kChangedText = "修改成功";
// Used only when a change is settled after sign-out and no parent is signed in again, shown as an
// alert card instead of the usual tip.
constexpr const char* kChangedWhileSignedOutText = "密码已修改，请用新密码登录";
const gfx::Color kThemeColor = gfx::Color::rgb(39, 184, 244);
const gfx::Color kHintColor = gfx::Color::rgb(179, 184, 190);

// Both bar buttons share this 40 by 20 frame, the theme-coloured title and the 16-point font; save
// also sets its disabled colour.
std::shared_ptr<ui::Button> modifyPasswordBarButton(const std::string& title) {
  auto button = ui::Button::make(ui::ButtonType::Custom, gfx::Rect{0, 0, 40, 20});
  button->setTitle(title);
  button->setTitleColor(kThemeColor);
  button->titleLabel()->setFont(gfx::Font::systemFont(16));
  return button;
}

// Length is counted in UTF-16 units, and both bounds are inclusive, so "abc中" counts as 4.
bool allowedPasswordLength(const std::string& password) {
  const std::size_t length = fnd::utf16Length(password);
  return length >= QLModifyPasswordVC::kMinPasswordLength &&
         length <= QLModifyPasswordVC::kMaxPasswordLength;
}

}  // namespace

void QLModifyPasswordVC::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("修改密码");
  view()->setBackgroundColor(gfx::Color::whiteColor());
  cancelButton_ = setupLeftBarButtonItem();
  saveButton_ = setupRightBarButtonItem();
  navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(cancelButton_));
  navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(saveButton_));
  // The fields start empty, so save stays off until the first edit makes inputComplete true.
  saveButton_->setEnabled(false);
  setupModifyPasswordContentView();
}

std::shared_ptr<ui::Button> QLModifyPasswordVC::setupLeftBarButtonItem() {
  auto button = modifyPasswordBarButton("取消");
  // The target captures the screen weakly, so the button it owns does not keep it alive; a tap
  // after the screen is gone does nothing.
  std::weak_ptr<QLModifyPasswordVC> weak = sharedAs<QLModifyPasswordVC>();
  button->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->cancel();
      },
      ui::ControlEventTouchUpInside);
  return button;
}

std::shared_ptr<ui::Button> QLModifyPasswordVC::setupRightBarButtonItem() {
  auto button = modifyPasswordBarButton("保存");
  button->setTitleColor(kHintColor, ui::ControlStateDisabled);
  std::weak_ptr<QLModifyPasswordVC> weak = sharedAs<QLModifyPasswordVC>();
  button->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->save();
      },
      ui::ControlEventTouchUpInside);
  return button;
}

void QLModifyPasswordVC::cancel() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void QLModifyPasswordVC::setupModifyPasswordContentView() {
  originalPasswordTextField_ = setupTextField("输入原密码");
  // Each field is 44 high, so on a 375-wide view the tops fall at 85, 141 and 197.
  setTop(*originalPasswordTextField_, 85);
  passwordTextField_ = setupTextField("输入新密码");
  setTop(*passwordTextField_, bottom(*originalPasswordTextField_) + 12);
  comfirmPasswordTextField_ = setupTextField("再次输入新密码");
  setTop(*comfirmPasswordTextField_, bottom(*passwordTextField_) + 12);
}

std::shared_ptr<ui::TextField> QLModifyPasswordVC::setupTextField(const std::string& placeholder) {
  // The frame leaves a 21-point margin on each side, for example 375 - 42 = 333 wide; the top is
  // set by the caller.
  auto field = std::make_shared<ui::TextField>(gfx::Rect{21, 0, view()->bounds().width() - 42, 44});
  field->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  field->setFont(gfx::Font::systemFont(16));
  field->setTextColor(gfx::Color::rgb(51, 51, 51));
  field->setBackgroundColor(gfx::Color::clear());
  field->setSecureTextEntry(true);
  field->setAttributedPlaceholder(
      gfx::AttributedString(placeholder, {gfx::Font::systemFont(16), kHintColor, std::nullopt}));
  field->setLeftView(std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 44}));
  field->setLeftViewMode(ui::TextFieldViewMode::Always);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<QLModifyPasswordVC>()));
  std::weak_ptr<QLModifyPasswordVC> weak = sharedAs<QLModifyPasswordVC>();
  field->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->textFieldDidChanged();
      },
      ui::ControlEventAllEditingEvents);
  field->layer()->setCornerRadius(4);
  field->layer()->setBorderWidth(0.5);
  field->layer()->setBorderColor(gfx::Color::rgb(204, 204, 204));
  field->setClipsToBounds(true);
  view()->addSubview(field);
  return field;
}

// Clearing empties a field, which leaves the input incomplete, so save is turned off before the
// clear is allowed.
bool QLModifyPasswordVC::shouldClear(ui::TextField&) {
  setSaveEnabled(false);
  return true;
}

// The original password only has to be non-empty. The two new ones must be within the length
// bounds; whether they match is checked at save.
bool QLModifyPasswordVC::inputComplete() const {
  return !originalPasswordTextField_->text().empty() &&
         allowedPasswordLength(passwordTextField_->text()) &&
         allowedPasswordLength(comfirmPasswordTextField_->text());
}

void QLModifyPasswordVC::textFieldDidChanged() { setSaveEnabled(inputComplete()); }

// While a request is out, save stays disabled whatever the fields hold.
void QLModifyPasswordVC::setSaveEnabled(bool enabled) { saveButton_->setEnabled(enabled && !saving_); }

bool QLModifyPasswordVC::comparePassword(const std::string& password, const std::string& newPassword) {
  // A length outside the bounds fails here as well, so save refuses such input even when both
  // entries are equal.
  if (!allowedPasswordLength(password) || !allowedPasswordLength(newPassword)) return false;
  return password == newPassword;
}

void QLModifyPasswordVC::save() {
  if (saving_) return;
  if (!comparePassword(passwordTextField_->text(), comfirmPasswordTextField_->text())) {
    // A mismatch shows a type-2 tip and sends nothing.
    SimLoading::showLoadingType(2, "前后密码不一致");
    return;
  }
  UMengAnalyticsService::eventWithType(kQLEventMeSettingChangePwdSubmit);

  QLLoadParameter load;
  load.setInView(view());
  load.setRequestType(2);
  // The confirm field is sent as the new password; the check above made it equal to the
  // new-password field.
  const fnd::Json query{{"password", originalPasswordTextField_->text()},
                        {"newPassword", comfirmPasswordTextField_->text()}};
  // Set before the request goes out, so a second tap returns at the guard above.
  saving_ = true;
  setSaveEnabled(false);
  // The screen stays until the reply, so the change it sent is always seen through. It takes
  // its button back whatever the outcome; a change cut off by the parent's sign-out changes no
  // user and shows nothing of hers.
  auto self = sharedAs<QLModifyPasswordVC>();
  QLCommonRequest::requestPathSecretQueryParam(
      kModifyPasswordPath, load.toDictionary(), query,
      [self](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        self->saving_ = false;
        self->textFieldDidChanged();
        SimLoading::showLoadingType(1, kChangedText);
        // Only a payload that parses as a user is merged; with any other payload the screen still
        // shows the tip and pops.
        if (auto user = QLBaseModel::modelWithJson<QLUser>(payload)) {
          // The password is changed on the server whatever this device keeps; the service
          // logged an unsaved change and writes it again with the next one.
          (void)QLUserService::sharedUserService().updateCurrentUserWithUser(*user);
        }
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
      },
      [self](const std::shared_ptr<SimRequest>&, const fnd::Error& error) { self->didFail(error); });
}

void QLModifyPasswordVC::didFail(const fnd::Error& error) {
  // Cleared first so that the following textFieldDidChanged can re-enable save.
  saving_ = false;
  // Taken after her sign-in ended: the old password is gone, and so are the fields that hold it.
  const bool taken = QLCutWriteSettlement::outcomeOf(error) == QLWriteOutcome::Taken;
  if (taken) {
    for (const auto& field : {originalPasswordTextField_, passwordTextField_, comfirmPasswordTextField_}) {
      field->setText("");
    }
  }
  textFieldDidChanged();
  // A card, not a tip: the relogin alert may be up, and a card comes over it where a tip would
  // stay under it unread.
  const bool toldNow = taken && !QLUserService::sharedUserService().userAvailable();
  if (toldNow) SimAlertView::initWithTitle(kChangedWhileSignedOutText, "", {})->show();
  std::weak_ptr<QLModifyPasswordVC> weak = sharedAs<QLModifyPasswordVC>();
  // Run by cutChange_ when it settles the error as a completed change: once the screen is shown,
  // it shows the success tip unless the alert already told the parent, then pops.
  const auto changed = [weak, toldNow] {
    auto self = weak.lock();
    if (!self) return;
    self->tellWhenShown([weak, toldNow] {
      auto shown = weak.lock();
      if (!shown) return;
      if (!toldNow) SimLoading::showLoadingType(1, kChangedText);
      if (auto navigation = shown->navigationController()) navigation->popViewController(true);
    });
  };
  // When settle returns false, the error did not settle the change here and is shown through the
  // common error info.
  if (!cutChange_.settle(error, changed, {})) QLCommonRequest::showCommonErrorInfo(error);
}
