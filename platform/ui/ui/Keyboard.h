#pragma once
#include <memory>
#include <string>
#include <utility>

#include "fnd/Json.h"
#include "gfx/Geometry.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/View.h"

namespace fnd {
class Cancellable;
}  // namespace fnd

namespace ui {

class Window;

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Done, Send, Search, Join };

// The on-screen keyboard: a grey view along the bottom of the screen, in a window of its
// own ("KeyboardWindow", above the app's windows, below alerts) while a text input edits.
// Coming and going, it posts the will-show/hide notifications at once and the did-
// notifications when its kAnimationDuration slide ends on the clock. The user info holds
// the begin and end frames (screen points, as {"x","y","width","height"}), the duration
// and the curve (7, the keyboard's own). Moving from one text input to another keeps it
// up and posts will/did show again.
// Heights per screen class (portrait): 216 on iPhone 4, 5 and 6, 226 on iPhone 6 Plus,
// 264 on iPad.
class Keyboard : public View {
 public:
  static constexpr double kAnimationDuration = 0.25;
  static constexpr int kAnimationCurve = ViewAnimationOptionCurveKeyboard >> 16;

  static double heightFor(ScreenClass screenClass);
  // Where the keyboard sits on the main screen when up.
  static gfx::Rect shownFrame();
  static gfx::Rect frameFromUserInfo(const fnd::Json& userInfo, const std::string& key);

  static const std::shared_ptr<Keyboard>& shared();

  explicit Keyboard(const gfx::Rect& frame);

  // Up or coming up.
  bool isVisible() const { return visible_; }
  KeyboardType keyboardType() const { return type_; }

  // The language of the current input mode, as a language tag ("en-US", "zh-Hans"); the
  // user switches it on the keyboard, tests and the simulator here.
  const std::string& primaryLanguage() const { return primaryLanguage_; }
  void setPrimaryLanguage(std::string language) { primaryLanguage_ = std::move(language); }

  // Driven by the text inputs.
  void inputDidBeginEditing(KeyboardType type);
  void inputDidEndEditing();
  // While set, an input that ends editing hands the keyboard to the next one.
  void setSwitchingInput(bool s) { switching_ = s; }
  bool isSwitchingInput() const { return switching_; }

  std::string className() const override { return "Keyboard"; }

 private:
  void post(const char* name, const gfx::Rect& begin, const gfx::Rect& end);

  std::shared_ptr<Window> window_;
  std::shared_ptr<fnd::Cancellable> pending_;
  KeyboardType type_ = KeyboardType::Default;
  std::string primaryLanguage_ = "en-US";
  bool visible_ = false;
  bool switching_ = false;
};

}  // namespace ui
