/*
 * Drives QLTextField through the window, touch and text-input test drivers on a manual clock. The
 * fixture builds fields the way the account screens' factory does, and a recorder delegate logs
 * each text the field reports. Each test checks one of these: the clear button, the eye, the left
 * icon, the computed rectangles, the placeholder colour or a rendered screenshot. Fields are added
 * to a key window before any checks, and most tests call layoutIfNeeded first so the plain style's
 * right view exists before its buttons are read.
 */
#include "kit/QLTextField.h"

#include <gtest/gtest.h>

#include "core/util/SimImageCache.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Renderer.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace {

using namespace std::chrono_literals;

// Keeps every text the field reports to its delegate, in order, so a test can compare the whole
// sequence of edits at once.
class QLTextFieldRecorder : public QLTextFieldDelegate {
 public:
  void textFieldTextDidChanged(QLTextField& field) override { texts.push_back(field.text()); }
  std::vector<std::string> texts;
};

// A solid picture of width × height points: the pixel size is doubled at scale 2, which is why the
// left view rect below comes out 14 × 18.
std::shared_ptr<const gfx::Image> textFieldPicture(int width, int height, gfx::Color color) {
  return gfx::Image::filled(width * 2, height * 2, 2, color);
}

class QLTextFieldTest : public ::testing::Test {
 protected:
  // The account screens' factory: plain style, insets (0, 36, -2, 2), 44 high.
  std::shared_ptr<QLTextField> makeField(bool clear, bool eye) {
    auto field = std::make_shared<QLTextField>(gfx::Rect{20, 100, 280, 44});
    field->setTextFieldStyle(QLTextField::kPlainStyle);
    field->setInsets({0, 36, -2, 2});
    field->setLeftViewImage(normalIcon);
    field->setSelectedLeftViewImage(selectedIcon);
    if (clear) field->setClearImage(textFieldPicture(15, 15, gfx::Color::gray()));
    if (eye) {
      field->setSecureTextImage(closedEye);
      field->setCloseSecureTextImage(openEye);
    }
    // The field holds its delegate weakly, so the fixture's recorder member is what keeps it alive
    // for the whole test.
    field->setTextFieldDelegate(recorder);
    window->addSubview(field);
    return field;
  }
  // The window is made key and visible before any field joins it, so taps and first-responder
  // changes in the tests reach the fields.
  void SetUp() override { window->makeKeyAndVisible(); }

  // Tests move time themselves with clock.advance.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<QLTextFieldRecorder> recorder = std::make_shared<QLTextFieldRecorder>();
  // Icons and eyes differ in colour and size so that tests can tell normal from selected pictures,
  // which they compare by pointer identity.
  std::shared_ptr<const gfx::Image> normalIcon = textFieldPicture(14, 18, gfx::Color::gray());
  std::shared_ptr<const gfx::Image> selectedIcon = textFieldPicture(14, 18, gfx::Color::blue());
  std::shared_ptr<const gfx::Image> closedEye = textFieldPicture(18, 10, gfx::Color::gray());
  std::shared_ptr<const gfx::Image> openEye = textFieldPicture(18, 12, gfx::Color::blue());
};

// The picture the left view currently shows, or nullptr when there is no left view or it is not an
// image view.
std::shared_ptr<const gfx::Image> shownIcon(const QLTextField& field) {
  auto view = std::dynamic_pointer_cast<ui::ImageView>(field.leftView());
  return view ? view->image() : nullptr;
}

TEST_F(QLTextFieldTest, PlainClearButtonFollowsTypingAndClearsOnce) {
  auto field = makeField(/*clear=*/true, /*eye=*/false);
  field->layoutIfNeeded();
  ASSERT_TRUE(field->clearButton());
  EXPECT_TRUE(field->clearButton()->isHidden());
  EXPECT_EQ(shownIcon(*field), normalIcon);

  ui::TouchDriver::tap(*field);
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(shownIcon(*field), selectedIcon);
  ui::TextInputDriver::typeText("1");
  EXPECT_FALSE(field->clearButton()->isHidden());
  ui::TextInputDriver::typeText("3");
  ui::TextInputDriver::deleteBackward(2);
  EXPECT_TRUE(field->clearButton()->isHidden());
  ui::TextInputDriver::typeText("8");
  // deleteBackward(2) reports twice, first "1" and then "", so four driver calls give five
  // reports.
  EXPECT_EQ(recorder->texts, (std::vector<std::string>{"1", "13", "1", "", "8"}));

  // Text set by code leaves the button as it is.
  field->setText("");
  EXPECT_FALSE(field->clearButton()->isHidden());
  field->setText("138");

  // The code-set "138" gives the clear button something to clear; emptying the recorder means only
  // the clear's own report is counted below.
  recorder->texts.clear();
  field->layoutIfNeeded();
  ui::TouchDriver::tap(*field->clearButton());
  clock.advance(1s);
  EXPECT_EQ(field->text(), "");
  // Clearing reports exactly once, with the empty text, and hides the button again.
  EXPECT_EQ(recorder->texts, std::vector<std::string>{""});
  EXPECT_TRUE(field->clearButton()->isHidden());
  // The field is still edited, with the keyboard up, as a phone's clear button leaves it.
  EXPECT_TRUE(field->isEditing());
  EXPECT_TRUE(ui::Keyboard::shared()->isVisible());
  EXPECT_EQ(shownIcon(*field), selectedIcon);
  ui::TextInputDriver::typeText("5");
  EXPECT_EQ(field->text(), "5");
  EXPECT_FALSE(field->clearButton()->isHidden());
}

// A field not being edited shows no clear button, whatever it holds; editing it again with
// text brings the button back.
TEST_F(QLTextFieldTest, PlainClearButtonShowsOnlyWhileEditing) {
  auto field = makeField(/*clear=*/true, /*eye=*/false);
  field->layoutIfNeeded();
  ui::TouchDriver::tap(*field);
  ui::TextInputDriver::typeText("138");
  EXPECT_FALSE(field->clearButton()->isHidden());
  field->resignFirstResponder();
  EXPECT_FALSE(field->isEditing());
  EXPECT_TRUE(field->clearButton()->isHidden());
  ui::TouchDriver::tap(*field);
  EXPECT_FALSE(field->clearButton()->isHidden());
  // Deleting all three characters leaves the field empty, so the next edit starts with the button
  // hidden.
  ui::TextInputDriver::deleteBackward(3);
  field->resignFirstResponder();
  ui::TouchDriver::tap(*field);
  EXPECT_TRUE(field->clearButton()->isHidden());
}

// No setTextFieldStyle call, so the field keeps the default background style.
TEST_F(QLTextFieldTest, BackgroundStyleBuildsNoButtons) {
  auto field = std::make_shared<QLTextField>(gfx::Rect{20, 100, 280, 44});
  field->setClearImage(textFieldPicture(15, 15, gfx::Color::gray()));
  field->setSecureTextImage(closedEye);
  field->setLeftViewImage(normalIcon);
  window->addSubview(field);
  field->layoutIfNeeded();
  ui::TouchDriver::tap(*field);
  ui::TextInputDriver::typeText("abc");
  field->layoutIfNeeded();
  // In the background style no right view is built and no eye button is made; the clear button
  // exists from setClearImage but is never added to a view.
  EXPECT_FALSE(field->rightView());
  EXPECT_FALSE(field->secureTextButton());
  EXPECT_EQ(field->clearButton()->superview(), nullptr);
  // setSecureTextImage alone hides the text, so the three typed characters show as three bullets.
  EXPECT_TRUE(field->isSecureTextEntry());
  EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
  // No selected icon: the normal one stays while editing.
  EXPECT_EQ(shownIcon(*field), normalIcon);
}

TEST_F(QLTextFieldTest, EyeToggledTwiceHidesTheTextAgain) {
  auto field = makeField(/*clear=*/true, /*eye=*/true);
  field->layoutIfNeeded();
  auto eye = field->secureTextButton();
  ASSERT_TRUE(eye);
  field->setText("quillor");
  EXPECT_TRUE(field->isSecureTextEntry());
  EXPECT_EQ(eye->currentImage(), closedEye);
  // Each tap flips secure entry and the button's selected state; the selected eye shows
  // closeSecureTextImage, the unselected one secureTextImage.
  ui::TouchDriver::tap(*eye);
  EXPECT_FALSE(field->isSecureTextEntry());
  EXPECT_TRUE(eye->isSelected());
  EXPECT_EQ(eye->currentImage(), openEye);
  EXPECT_EQ(field->displayedText(), "quillor");
  ui::TouchDriver::tap(*eye);
  EXPECT_TRUE(field->isSecureTextEntry());
  EXPECT_FALSE(eye->isSelected());
  EXPECT_EQ(eye->currentImage(), closedEye);
}

TEST_F(QLTextFieldTest, RectanglesWithTheFactoryInsets) {
  // Expected right inset is the factory's 2, plus 27 per button, minus 8: 2 + 27 − 8 = 21, 2 + 54
  // − 8 = 48, 2 − 8 = −6.
  struct Case {
    bool clear, eye;
    double rightInset;
    gfx::Rect rightView;
    gfx::Rect text;
  } cases[] = {
      {true, false, 21, {248, 0, 27, 44}, {36, 0, 223, 46}},
      {true, true, 48, {221, 0, 54, 44}, {36, 0, 196, 46}},
      // Without buttons the right view is empty and hidden, and the text may still run 8 further.
      {false, false, -6, {0, 0, 0, 44}, {36, 0, 250, 46}},
  };
  // Text width is 280 − 36 − right inset (280 − 36 − 21 = 223), and its height is 44 − 0 − (−2) =
  // 46 from the negative bottom inset; the right view ends at 275 in both cases with buttons (248
  // + 27, 221 + 54).
  for (const auto& c : cases) {
    auto field = makeField(c.clear, c.eye);
    field->layoutIfNeeded();
    SCOPED_TRACE(c.rightInset);
    EXPECT_EQ(field->insets().right, c.rightInset);
    EXPECT_EQ(field->insets().left, 36);
    gfx::Rect bounds = field->bounds();
    EXPECT_EQ(field->textRectForBounds(bounds), c.text);
    EXPECT_EQ(field->editingRectForBounds(bounds), c.text);
    // 219 = 280 − 36 − 25 in every case, whatever the right inset.
    EXPECT_EQ(field->placeholderRectForBounds(bounds), (gfx::Rect{36, 0, 219, 46}));
    // 15 is the default leftViewOffsetX; 13 centres the 18-high icon in the 44-high field: (44 −
    // 18) / 2.
    EXPECT_EQ(field->leftViewRectForBounds(bounds), (gfx::Rect{15, 13, 14, 18}));
    if (field->rightView()) EXPECT_EQ(field->rightView()->frame(), c.rightView);
    // The clear button is 28 wide at x 0 while the eye starts at 27, so the two overlap by one
    // point.
    if (c.clear) EXPECT_EQ(field->clearButton()->frame(), (gfx::Rect{0, 0, 28, 44}));
    if (c.eye) EXPECT_EQ(field->secureTextButton()->frame(), (gfx::Rect{27, 0, 27, 44}));
    // Removed so that later cases' fields do not share the window with it.
    field->removeFromSuperview();
  }
}

TEST_F(QLTextFieldTest, PlaceholderTakesItsColourOrTheLightGrey) {
  auto field = makeField(false, false);
  // With no colour given, the placeholder's first run takes the light grey.
  field->setPlaceHolderString("输入手机号", std::nullopt);
  ASSERT_TRUE(field->attributedPlaceholder());
  EXPECT_EQ(field->attributedPlaceholder()->string(), "输入手机号");
  EXPECT_EQ(field->attributedPlaceholder()->runs().front().attributes.color, gfx::Color::rgb(198, 198, 198));
  field->setPlaceHolderString(std::nullopt, gfx::Color::red());
  EXPECT_EQ(field->attributedPlaceholder()->string(), "输入手机号");
  field->setPlaceHolderString("输入密码", gfx::Color::red());
  EXPECT_EQ(field->attributedPlaceholder()->runs().front().attributes.color, gfx::Color::red());
}

TEST_F(QLTextFieldTest, RenderedWithTheBundlePictures) {
  fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  window->setBackgroundColor(gfx::Color::whiteColor());
  // One picture for both states, so the left icon does not change when the field is tapped.
  normalIcon = SimImageCache::imageNamed("login_pwd_left_disable", true);
  selectedIcon = normalIcon;
  closedEye = SimImageCache::imageNamed("login_pwd_eye_disable", true);
  openEye = SimImageCache::imageNamed("login_pwd_eye", true);
  auto field = makeField(/*clear=*/false, /*eye=*/true);
  // The field was made without a clear picture and is given the bundle's one here, before any
  // layout call in this test, so the right view holds both buttons.
  field->setClearImage(SimImageCache::imageNamed("btn_textfield_clear", true));
  field->setFont(gfx::Font::systemFont(15));
  field->setPlaceHolderString("输入密码", std::nullopt);
  // A second, empty field 60 points lower shows its placeholder next to the typed one.
  auto empty = makeField(false, false);
  empty->setFrame({20, 160, 280, 44});
  empty->setLeftViewImage(SimImageCache::imageNamed("login_phone_left_disable", true));
  empty->setPlaceHolderString("输入手机号", std::nullopt);
  ui::TouchDriver::tap(*field);
  ui::TextInputDriver::typeText("quillor123");
  window->layoutIfNeeded();
  auto screenshot = ui::Renderer::renderScreen();
  ASSERT_TRUE(screenshot);
  // The PNG is kept in the build directory so the rendering can be looked at.
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  EXPECT_TRUE(ui::Renderer::writePNG(*screenshot, (kept / "kit-text-field.png").string()));
  // The clear button's disc above its cross, centred in the 28-wide slot left of the eye
  // (x 20 + 221 + 14; the disc spans y 114 to 130).
  gfx::Color disc = screenshot->pixelColor(static_cast<int>(255 * 2), static_cast<int>(117 * 2));
  EXPECT_NEAR(disc.r, 199 / 255.0, 0.02);
}

}  // namespace
