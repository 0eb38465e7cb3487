/*
 * Tests TextField against a delegate that takes only digits, using a window that holds two fields.
 * SetUp gives `field` that delegate and leaves `other` without one, adds both to a window made key
 * and visible, and records the name of every keyboard show/hide and text-did-change notification
 * in `heard`. On will-show it also keeps the keyboard's end frame. Taps go through TouchDriver and
 * keys through TextInputDriver. A manual clock is advanced so the keyboard's delayed did-show and
 * did-hide notifications arrive.
 */
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Digits only, at most 11 of them; records what it was asked.
class DigitsOnly : public TextFieldDelegate {
 public:
  bool shouldBeginEditing(TextField&) override { return allowBegin; }
  // Records every request as "location,length:replacement", vetoed ones included. An empty
  // replacement (a delete) is always allowed. Anything else must be all digits, with the text's
  // byte size plus the new size at most 11.
  bool shouldChangeCharacters(TextField& f, gfx::TextRange range, const std::string& s) override {
    asked.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + ":" + s);
    if (s.empty()) return true;
    return s.find_first_not_of("0123456789") == std::string::npos && f.text().size() + s.size() <= 11;
  }
  // Resigning here is what makes "\n" end editing in ReturnAsksTheDelegate.
  bool shouldReturn(TextField& f) override { f.resignFirstResponder(); return true; }
  bool allowBegin = true;
  std::vector<std::string> asked;
};

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = std::make_shared<TextField>(gfx::Rect{20, 100, 280, 40});
    // The field holds the delegate weakly, so the fixture's shared_ptr is what keeps it alive.
    field->setDelegate(delegate);
    other = std::make_shared<TextField>(gfx::Rect{20, 200, 280, 40});
    window->addSubview(field);
    window->addSubview(other);
    window->makeKeyAndVisible();
    for (const char* name : {fnd::kKeyboardWillShowNotification, fnd::kKeyboardDidShowNotification,
                             fnd::kKeyboardWillHideNotification, fnd::kKeyboardDidHideNotification,
                             fnd::kTextFieldTextDidChangeNotification}) {
      tokens.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, nullptr, [this](const fnd::Notification& n) {
            heard.push_back(n.name);
            if (n.name == fnd::kKeyboardWillShowNotification)
              keyboardEnd = Keyboard::frameFromUserInfo(n.userInfo, fnd::kKeyboardFrameEndUserInfoKey);
          }));
    }
  }

  // Keyboard did-show and did-hide notifications arrive only when this clock is advanced.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<DigitsOnly> delegate = std::make_shared<DigitsOnly>();
  std::shared_ptr<TextField> field, other;
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::vector<fnd::ObserverToken> tokens;
  std::vector<std::string> heard;
  gfx::Rect keyboardEnd;
};

TEST_F(TextFieldTest, TypingGoesThroughTheDelegateVeto) {
  int changed = 0;
  field->addTarget([&](Control&, const Event*) { ++changed; }, ControlEventEditingChanged);
  TouchDriver::tap(*field);
  ASSERT_TRUE(field->isFirstResponder());
  // This returns true because the tap made the field a text input and first responder.
  EXPECT_TRUE(TextInputDriver::typeText("13a8\b"));
  EXPECT_EQ(field->text(), "13");
  // Traced: "1" and "3" are taken, "a" is vetoed, and "8" is taken at 2 because "13" plus one byte
  // is within 11. The backspace then asks for 2,1 to delete the "8", leaving "13".
  EXPECT_EQ(delegate->asked, (std::vector<std::string>{"0,0:1", "1,0:3", "2,0:a", "2,0:8", "2,1:"}));
  // There are four accepted edits: 1, 3, 8 and the delete. The vetoed "a" sends nothing.
  EXPECT_EQ(changed, 4);
  // `heard` also holds keyboard notifications, so only the text-did-change ones are kept before
  // counting.
  heard.erase(std::remove_if(heard.begin(), heard.end(), [](auto& n) { return n != fnd::kTextFieldTextDidChangeNotification; }),
              heard.end());
  EXPECT_EQ(heard.size(), 4u);
  // Text set by code tells nobody.
  field->setText("999");
  EXPECT_EQ(changed, 4);
}

TEST_F(TextFieldTest, ShouldBeginVetoKeepsTheKeyboardDown) {
  delegate->allowBegin = false;
  TouchDriver::tap(*field);
  EXPECT_FALSE(field->isFirstResponder());
  // The veto left no text input as first responder, so the driver reports that nothing took the
  // keys.
  EXPECT_FALSE(TextInputDriver::typeText("1"));
  EXPECT_TRUE(heard.empty());
}

TEST_F(TextFieldTest, KeyboardShowsWithItsFrameAndHidesOnResign) {
  // The iPhone5 screen is 320 by 568. The 216-high keyboard therefore ends at y = 568 − 216 = 352.
  Screen::setMain(ScreenClass::iPhone5);
  auto w = std::make_shared<Window>();
  auto f = std::make_shared<TextField>(gfx::Rect{0, 0, 100, 30});
  w->addSubview(f);
  w->makeKeyAndVisible();
  f->becomeFirstResponder();
  // Only will-show has fired so far. Did-show waits for the clock.
  EXPECT_EQ(heard, (std::vector<std::string>{fnd::kKeyboardWillShowNotification}));
  EXPECT_EQ(keyboardEnd, (gfx::Rect{0, 568 - 216, 320, 216}));
  clock.advance(0.3s);
  EXPECT_EQ(heard.back(), fnd::kKeyboardDidShowNotification);
  EXPECT_TRUE(Keyboard::shared()->isVisible());
  EXPECT_EQ(Keyboard::shared()->window()->className(), "KeyboardWindow");

  heard.clear();
  Application::shared().endEditing(true);
  clock.advance(0.3s);
  // Both hide notifications arrive in order once the clock has run.
  EXPECT_EQ(heard, (std::vector<std::string>{fnd::kKeyboardWillHideNotification, fnd::kKeyboardDidHideNotification}));
  EXPECT_TRUE(Keyboard::shared()->window()->isHidden());
}

TEST_F(TextFieldTest, MovingToAnotherFieldKeepsTheKeyboardUp) {
  TouchDriver::tap(*field);
  clock.advance(0.3s);
  heard.clear();
  TouchDriver::tap(*other);
  clock.advance(0.3s);
  EXPECT_TRUE(other->isFirstResponder());
  EXPECT_FALSE(field->isEditing());
  // After `heard` is cleared, moving focus between fields posts only show notifications and no
  // hide.
  EXPECT_EQ(heard, (std::vector<std::string>{fnd::kKeyboardWillShowNotification, fnd::kKeyboardDidShowNotification}));
}

TEST_F(TextFieldTest, ReturnAsksTheDelegate) {
  TouchDriver::tap(*field);
  TextInputDriver::typeText("12\n");
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(field->text(), "12");
}

TEST_F(TextFieldTest, ClearButtonShowsWithTextWhileEditingAndClears) {
  field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  TouchDriver::tap(*field);
  // In WhileEditing mode the button still stays absent while the text is empty.
  EXPECT_EQ(field->clearButton(), nullptr);
  TextInputDriver::typeText("5");
  // The button appears only after typing and a layout pass.
  window->layoutIfNeeded();
  auto clear = field->clearButton();
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->frame(), field->clearButtonRectForBounds(field->bounds()));
  // The text rectangle is narrowed so that it ends exactly where the clear button begins.
  EXPECT_EQ(field->textRectForBounds(field->bounds()).maxX(), clear->frame().minX());
  TouchDriver::tap(*clear);
  EXPECT_EQ(field->text(), "");
  // Clearing empties the text, so the button goes away again.
  EXPECT_EQ(field->clearButton(), nullptr);
}

TEST_F(TextFieldTest, SecureEntryShowsBullets) {
  field->setSecureTextEntry(true);
  field->setText("a1中");
  // There is one bullet per code point: "a", "1" and the CJK character give three bullets,
  // although the last takes three UTF-8 bytes.
  EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
  field->setText("");
  field->setPlaceholder("输入手机号");
  // With empty text the placeholder shows as written, even in secure mode.
  EXPECT_EQ(field->displayedText(), "输入手机号");
}

// Counts its layouts, so a test sees that a change asks for one.
class LayoutCountingTextField : public TextField {
 public:
  using TextField::TextField;
  // Counts each layout pass before running the real one.
  void layoutSubviews() override {
    ++layouts;
    TextField::layoutSubviews();
  }
  // Records every text that reaches the override.
  void setText(const std::string& text) override {
    texts.push_back(text);
    TextField::setText(text);
  }
  int layouts = 0;
  std::vector<std::string> texts;
};

TEST_F(TextFieldTest, TogglingSecureEntryLaysTheFieldOutAgainAndSetTextIsOverridable) {
  auto counting = std::make_shared<LayoutCountingTextField>(gfx::Rect{20, 300, 280, 40});
  window->addSubview(counting);
  counting->layoutIfNeeded();
  // The first layoutIfNeeded does the initial layout.
  EXPECT_EQ(counting->layouts, 1);
  counting->setSecureTextEntry(true);
  counting->layoutIfNeeded();
  counting->setSecureTextEntry(false);
  counting->layoutIfNeeded();
  // Each of the two toggles asks for one more layout: 1 + 2 = 3.
  EXPECT_EQ(counting->layouts, 3);
  TextField& plain = *counting;
  // The call goes through a TextField reference and still reaches the override, because setText is
  // virtual.
  plain.setText("13812345678");
  EXPECT_EQ(counting->texts, std::vector<std::string>{"13812345678"});
}

}  // namespace
}  // namespace ui
