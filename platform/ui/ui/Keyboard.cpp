/*
 * Runs the shared on-screen keyboard view. When a text input begins editing, it creates the
 * keyboard window if there is none, slides the view up from below the window's bottom edge, posts
 * will-show at once and posts did-show after kAnimationDuration on the main queue. Ending editing
 * slides the view down and posts will-hide; after the same delay it hides the window and posts
 * did-hide. Each begin or end cancels the delayed block held in pending_, so a late did-hide
 * cannot hide a keyboard that has come back up. visible_ and switching_ decide which of these
 * transitions run.
 */
#include "ui/Keyboard.h"

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/SystemNotifications.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace ui {

namespace {

constexpr WindowLevel kKeyboardWindowLevel = 10;

// The keyboard's own window, told apart from the app's by its class.
class KeyboardWindow : public Window {
 public:
  using Window::Window;
  std::string className() const override { return "KeyboardWindow"; }
};

// Writes the same four keys that frameFromUserInfo reads back, so a frame round-trips through a
// notification's user info.
fnd::Json rectJson(const gfx::Rect& r) {
  return fnd::Json{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

}  // namespace

double Keyboard::heightFor(ScreenClass screenClass) {
  switch (screenClass) {
    case ScreenClass::iPhone6Plus: return 226;
    case ScreenClass::iPad: return 264;
    // Any screen class not listed, including unknown ones, gets this height.
    default: return 216;
  }
}

gfx::Rect Keyboard::shownFrame() {
  gfx::Rect screen = Screen::main().bounds();
  double h = heightFor(Screen::main().screenClass());
  // Pins the keyboard to the bottom of the main screen. On a 320×568 screen of the default class,
  // h is 216, giving {0, 352, 320, 216}.
  return {0, screen.height() - h, screen.width(), h};
}

gfx::Rect Keyboard::frameFromUserInfo(const fnd::Json& userInfo, const std::string& key) {
  // A user info that is not an object, or that lacks the key, yields an empty rect. A present rect
  // that lacks some fields reads those fields as 0.
  if (!userInfo.is_object() || !userInfo.contains(key)) return {};
  const auto& r = userInfo.at(key);
  return {r.value("x", 0.0), r.value("y", 0.0), r.value("width", 0.0), r.value("height", 0.0)};
}

const std::shared_ptr<Keyboard>& Keyboard::shared() {
  // Created on the first call and sized from the screen at that moment. The origin is zero because
  // the view is placed in its own window's coordinates, not the screen's.
  static std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>(gfx::Rect{{0, 0}, shownFrame().size});
  return keyboard;
}

Keyboard::Keyboard(const gfx::Rect& frame) : View(frame) {
  setBackgroundColor(gfx::Color::rgb(209, 213, 219));
}

void Keyboard::post(const char* name, const gfx::Rect& begin, const gfx::Rect& end) {
  fnd::Json info{{fnd::kKeyboardFrameBeginUserInfoKey, rectJson(begin)},
                 {fnd::kKeyboardFrameEndUserInfoKey, rectJson(end)},
                 {fnd::kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                 {fnd::kKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
  fnd::NotificationCenter::defaultCenter().post(name, nullptr, info);
}

void Keyboard::inputDidBeginEditing(KeyboardType type) {
  type_ = type;
  gfx::Rect shown = shownFrame();
  gfx::Rect below = shown.offsetBy(0, shown.height());
  // When the keyboard is already up (moving from one input to the next), the notifications report
  // it moving from where it is to where it is, rather than from below.
  gfx::Rect begin = visible_ ? shown : below;
  // Cancelling here stops a did-hide from an earlier end from hiding the window after the keyboard
  // is shown again.
  if (pending_) pending_->cancel();
  if (!window_) {
    window_ = std::make_shared<KeyboardWindow>(shown);
    window_->setWindowLevel(kKeyboardWindowLevel);
    window_->setBackgroundColor(gfx::Color::clear());
  }
  if (!visible_) {
    visible_ = true;
    window_->setFrame(shown);
    if (superview().get() != window_.get()) window_->addSubview(shared());
    // Placed one keyboard height below the window's top without animation, so the animated frame
    // change that follows slides it up into view.
    ViewAnimation::performWithoutAnimation([&] { setFrame({{0, shown.height()}, shown.size}); });
    window_->setHidden(false);
    ViewAnimation::animate(fnd::Seconds(kAnimationDuration), fnd::Seconds(0), ViewAnimationOptionCurveKeyboard,
                         [&] { setFrame({{0, 0}, shown.size}); });
  }
  post(fnd::kKeyboardWillShowNotification, begin, shown);
  // The block reaches the keyboard through shared() instead of capturing this.
  pending_ = fnd::mainQueue().after(fnd::Seconds(kAnimationDuration),
                                    [begin, shown] { shared()->post(fnd::kKeyboardDidShowNotification, begin, shown); });
}

void Keyboard::inputDidEndEditing() {
  // While switching_ is set, the next input's begin takes the keyboard over, so this end leaves it
  // up and posts nothing.
  if (!visible_ || switching_) return;
  visible_ = false;
  gfx::Rect shown = shownFrame();
  gfx::Rect below = shown.offsetBy(0, shown.height());
  if (pending_) pending_->cancel();
  ViewAnimation::animate(fnd::Seconds(kAnimationDuration), fnd::Seconds(0), ViewAnimationOptionCurveKeyboard,
                         [&] { setFrame({{0, shown.height()}, shown.size}); });
  post(fnd::kKeyboardWillHideNotification, shown, below);
  // The window is hidden only here, after the slide has ended; hiding it earlier would cut the
  // animation off.
  pending_ = fnd::mainQueue().after(fnd::Seconds(kAnimationDuration), [shown, below] {
    auto& keyboard = shared();
    if (keyboard->window_) keyboard->window_->setHidden(true);
    keyboard->post(fnd::kKeyboardDidHideNotification, shown, below);
  });
}

}  // namespace ui
