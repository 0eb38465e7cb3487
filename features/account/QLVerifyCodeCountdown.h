#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"

class QLTimer;
class SimButton;

namespace ui {
class View;
}  // namespace ui

// Asks for the SMS code of the pages that wait for one and shows the 60-second wait on their
// send button: the button is disabled and counts the seconds down in its disabled title,
// then offers a resend in its normal title. The timer targets this object, which the page
// owns, so leaving the page ends the countdown with it. Main thread only.
class QLVerifyCodeCountdown : public std::enable_shared_from_this<QLVerifyCodeCountdown> {
 public:
  static constexpr int kSeconds = 60;

  // The send button of the page: untitled until the first tick, with a clear background and
  // the theme colour for its resend title; the page adds it and gives it its action.
  static std::shared_ptr<SimButton> makeSendButton(const gfx::Rect& frame, double fontSize);

  explicit QLVerifyCodeCountdown(std::weak_ptr<SimButton> sendButton);
  ~QLVerifyCodeCountdown();
  QLVerifyCodeCountdown(const QLVerifyCodeCountdown&) = delete;
  QLVerifyCodeCountdown& operator=(const QLVerifyCodeCountdown&) = delete;

  // Sends the code for the SMS action (register or reset) with the overlay loading on
  // `loadingView`; a success starts counting. A failure shows its text and offers the resend
  // at once, so a parent whose send was refused is never left without a control; `sent`
  // (when set) hears which it was.
  void requestVerifyCode(long long actionIndex, const std::string& mobile,
                         const std::shared_ptr<ui::View>& loadingView,
                         std::function<void(bool sent)> sent = nullptr);
  // After a code went out: the first tick comes at once (59 shows), then one a second.
  void start();
  // One second less; at 0 the timer goes and the resend is offered.
  void timerCountDown();
  // The send button enabled with the resend title.
  void offerResend();

  int remainTime() const { return remainTime_; }
  // Null while no countdown runs.
  const std::shared_ptr<QLTimer>& countDownTimer() const { return countDownTimer_; }

 private:
  std::weak_ptr<SimButton> sendButton_;
  std::shared_ptr<QLTimer> countDownTimer_;
  int remainTime_ = kSeconds;
};
