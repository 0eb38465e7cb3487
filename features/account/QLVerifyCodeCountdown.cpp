/*
 * Sends the SMS code through the user service and shows the wait on the page's send button. A
 * successful send starts a repeating one-second timer that targets this object and fires at once.
 * Each tick lowers remainTime_ and rewrites the disabled title. The tick that reaches zero drops
 * the timer, resets the count to kSeconds and offers the resend. A failed send shows the common
 * error text and offers the resend only when no countdown is already running.
 */
#include "features/account/QLVerifyCodeCountdown.h"

#include <nlohmann/json.hpp>

#include <string>

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/util/QLTimer.h"
#include "fnd/Text.h"
#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/SimButton.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/View.h"

std::shared_ptr<SimButton> QLVerifyCodeCountdown::makeSendButton(const gfx::Rect& frame, double fontSize) {
  auto button = std::make_shared<SimButton>(frame);
  button->setTitleColor(gfx::Color::rgb(39, 184, 244));
  button->titleLabel()->setFont(gfx::Font::systemFont(fontSize));
  button->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
  button->setBackgroundColor(gfx::Color::clear(), ui::ControlStateNormal);
  return button;
}

QLVerifyCodeCountdown::QLVerifyCodeCountdown(std::weak_ptr<SimButton> sendButton)
    : sendButton_(std::move(sendButton)) {}

QLVerifyCodeCountdown::~QLVerifyCodeCountdown() {
  // Ends any running countdown so no later tick rewrites a button that may outlive this object;
  // the test shows the timer expiring once its owner is released.
  if (countDownTimer_) countDownTimer_->finallyInvalidate();
}

void QLVerifyCodeCountdown::requestVerifyCode(long long actionIndex, const std::string& mobile,
                                              const std::shared_ptr<ui::View>& loadingView,
                                              std::function<void(bool sent)> sent) {
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(loadingView);
  load->setRequestType(2);
  // Weak, so a page released while the request is in flight only drops the reply; `sent` is then
  // never called.
  std::weak_ptr<QLVerifyCodeCountdown> weak = weak_from_this();
  QLUserService::sharedUserService().sendCode(
      actionIndex, mobile, load, [weak, sent = std::move(sent)](const fnd::OptionalError& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          // A running countdown still leads to the resend; without one nothing else would.
          if (!self->countDownTimer_) self->offerResend();
        } else {
          self->start();
        }
        // `sent` gets true only for a reply without an error, after the countdown has started.
        if (sent) sent(!error);
      });
}

void QLVerifyCodeCountdown::start() {
  // A start during a running countdown reuses its timer instead of adding a second one, so the
  // seconds never drop twice a second.
  if (!countDownTimer_) {
    countDownTimer_ = QLTimer::scheduledTimerWithTimeInterval(
        fnd::Seconds(1), shared_from_this(), &QLVerifyCodeCountdown::timerCountDown, nullptr, true);
  }
  // The first tick comes at once: 60 becomes 59 without a one-second wait.
  countDownTimer_->fire();
}

void QLVerifyCodeCountdown::timerCountDown() {
  auto button = sendButton_.lock();
  if (button) button->setEnabled(false);
  --remainTime_;
  const std::string number = std::to_string(remainTime_);
  gfx::AttributedString title("你将在" + number + "秒内收到验证码",
                              {std::nullopt, gfx::Color::rgb(193, 193, 193), std::nullopt});
  // The number's colour starts at UTF-16 unit 3, after the three-character prefix, and spans the
  // number's UTF-16 length; for "59" that is {3, 2}.
  title.addAttributes({std::nullopt, gfx::Color::rgb(39, 184, 244), std::nullopt}, {3, fnd::utf16Length(number)});
  if (button) button->setAttributedTitle(title, ui::ControlStateDisabled);
  // From 1 this tick reaches 0 and the countdown ends: one tick at once plus 59 more spread over
  // 59 seconds.
  if (remainTime_ > 0) return;
  if (countDownTimer_) countDownTimer_->invalidate();
  countDownTimer_ = nullptr;
  // Resetting here lets the next start count from 59 again on a new timer.
  remainTime_ = kSeconds;
  offerResend();
}

void QLVerifyCodeCountdown::offerResend() {
  auto button = sendButton_.lock();
  // The button is held weakly; once the page has gone there is nothing to update.
  if (!button) return;
  button->setEnabled(true);
  button->setTitle("点击重新获取验证码");
}
