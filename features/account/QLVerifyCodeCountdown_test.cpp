/*
 * Drives QLVerifyCodeCountdown with the manual clock, so each timer tick happens only when the
 * test advances time. The test owns the button, and the countdown holds it only weakly. The tests
 * check the ticks and the resend through the button's titles and enabled state.
 */
#include "features/account/QLVerifyCodeCountdown.h"

#include <gtest/gtest.h>

#include "core/util/QLTimer.h"
#include "fnd/Clock.h"
#include "gfx/AttributedString.h"
#include "kit/SimButton.h"
#include "ui/Control.h"

namespace {

using namespace std::chrono_literals;

class QLVerifyCodeCountdownTest : public ::testing::Test {
 protected:
  // The disabled title's text with the colour of each of its parts.
  std::vector<std::pair<std::string, gfx::Color>> countdownTitleParts() {
    // Empty when no disabled attributed title is set, for example before the first tick.
    std::vector<std::pair<std::string, gfx::Color>> parts;
    auto title = button_->attributedTitleForState(ui::ControlStateDisabled);
    if (!title) return parts;
    for (const auto& run : title->runs()) {
      // Run ranges are in UTF-16 units, so they are turned into byte offsets before the UTF-8
      // string is cut.
      const std::size_t from = title->byteOffset(run.range.location);
      const std::size_t to = title->byteOffset(run.range.end());
      parts.emplace_back(title->string().substr(from, to - from), run.attributes.colorOrDefault());
    }
    return parts;
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<SimButton> button_ = std::make_shared<SimButton>(gfx::Rect{0, 0, 375, 48});
  std::shared_ptr<QLVerifyCodeCountdown> countdown_ = std::make_shared<QLVerifyCodeCountdown>(button_);
};

TEST_F(QLVerifyCodeCountdownTest, CountsFromFiftyNineAtOnceThenOnceASecondThenOffersAResend) {
  const gfx::Color grey = gfx::Color::rgb(193, 193, 193);
  const gfx::Color blue = gfx::Color::rgb(39, 184, 244);
  countdown_->start();
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_EQ(button_->currentTitle(), "你将在59秒内收到验证码");
  using Parts = std::vector<std::pair<std::string, gfx::Color>>;
  EXPECT_EQ(countdownTitleParts(), (Parts{{"你将在", grey}, {"59", blue}, {"秒内收到验证码", grey}}));

  // No tick before a full second: 999 ms still shows 59, and the next 1 ms brings 58.
  clock_.advance(999ms);
  EXPECT_EQ(button_->currentTitle(), "你将在59秒内收到验证码");
  clock_.advance(1ms);
  EXPECT_EQ(button_->currentTitle(), "你将在58秒内收到验证码");
  // 58 − 49 ticks = 9, which shows as a one-digit blue part.
  clock_.advance(49s);
  EXPECT_EQ(button_->currentTitle(), "你将在9秒内收到验证码");
  EXPECT_EQ(countdownTitleParts(), (Parts{{"你将在", grey}, {"9", blue}, {"秒内收到验证码", grey}}));
  EXPECT_EQ(countdown_->remainTime(), 9);

  // Eight more seconds bring 1; the next tick reaches 0 and switches to the resend title.
  clock_.advance(8s);
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_EQ(button_->currentTitle(), "你将在1秒内收到验证码");
  // Weak, so the test itself does not keep the timer alive while it checks that the countdown
  // released it.
  std::weak_ptr<QLTimer> timer = countdown_->countDownTimer();
  clock_.advance(1s);
  EXPECT_TRUE(button_->isEnabled());
  EXPECT_EQ(button_->currentTitle(), "点击重新获取验证码");
  EXPECT_EQ(countdown_->remainTime(), 60);
  EXPECT_EQ(countdown_->countDownTimer(), nullptr);
  EXPECT_TRUE(timer.expired());

  // A new send counts from 59 again on a new timer.
  countdown_->start();
  EXPECT_EQ(button_->currentTitle(), "你将在59秒内收到验证码");
  clock_.advance(1s);
  EXPECT_EQ(button_->currentTitle(), "你将在58秒内收到验证码");
}

TEST_F(QLVerifyCodeCountdownTest, ReleasingItEndsItsTimer) {
  countdown_->start();
  std::weak_ptr<QLTimer> timer = countdown_->countDownTimer();
  // Releasing the last owner runs the destructor, which ends the timer.
  countdown_ = nullptr;
  EXPECT_TRUE(timer.expired());
  // Two seconds pass without a tick: the title stays at the 59 from the first tick.
  clock_.advance(2s);
  EXPECT_EQ(button_->currentTitle(), "你将在59秒内收到验证码");
}

}  // namespace
