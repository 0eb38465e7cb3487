/*
 * Checks SimPullDownTextField on a 320 × 480 iPhone 4 screen. The field sits inside a panel set 20
 * below the window's top, so its move onto the overlay must convert its position. Each field gets
 * ten rows, the shared Listener as pull delegate and a block that records show and close. Tests
 * open and close the list through showList or simulated taps, advancing the manual clock past the
 * 0.3 s animation before checking the final state. The Listener records every delegate call in
 * order, and its veto answer decides whether row taps take effect.
 */
#include "kit/SimPullDownTextField.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/TableViewCell.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class Listener : public SimPullDownTextFieldDelegate {
 public:
  void pullDownTextFieldDidShow(SimPullDownTextField&) override { events.push_back("show"); }
  void pullDownTextFieldDidClose(SimPullDownTextField&) override { events.push_back("close"); }
  std::optional<bool> pullDownTextFieldWillSelectIndex(SimPullDownTextField&, long index) override {
    events.push_back("will " + std::to_string(index));
    return veto;
  }
  void pullDownTextFieldDidSelectIndex(SimPullDownTextField&, long index) override {
    events.push_back("did " + std::to_string(index));
  }
  // False answers the will-select call without vetoing, true vetoes, and nullopt stands for a
  // method not implemented.
  std::optional<bool> veto = false;
  std::vector<std::string> events;
};

class SimPullDownTextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is made, so the window takes the iPhone 4's 320 × 480 bounds that the
    // room-below cases rely on.
    ui::Screen::setMain(ui::ScreenClass::iPhone4);
    window = std::make_shared<ui::Window>();
    window->addSubview(panel);
    window->makeKeyAndVisible();
  }
  std::shared_ptr<SimPullDownTextField> makeField(gfx::Rect frame) {
    auto field = SimPullDownTextField::initWithFrame(frame);
    field->setDataList({"一年级", "二年级", "三年级", "四年级", "五年级", "六年级", "初一", "初二", "初三", "高一"});
    field->setPullDelegate(listener);
    field->setSimShowListBlock([this](bool shown) { blockRuns.push_back(shown); });
    panel->addSubview(field);
    // Gives the field its final frame before the list is measured against it.
    window->layoutIfNeeded();
    return field;
  }
  // The table is laid out first, so the row's cell exists to be returned.
  std::shared_ptr<ui::TableViewCell> cell(SimPullDownTextField& field, std::size_t row) {
    field.tableView()->layoutIfNeeded();
    return field.tableView()->cellForRow({0, row});
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  // Moved away from the window's origin, so placements in the overlay are converted.
  std::shared_ptr<ui::View> panel = std::make_shared<ui::View>(gfx::Rect{0, 20, 320, 460});
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::vector<bool> blockRuns;
};

TEST_F(SimPullDownTextFieldTest, TheListDropsIntoTheRoomBelowTheField) {
  // The room below is 480 minus the field's bottom in the window (panel y + 20 + 40), against ten
  // rows × 40 = 400 wanted. y 340 gives 480 − 400 = 80; y 80 gives 480 − 140 = 340; y 10 gives
  // 410, so all 400 fit; y 450 gives −30, clamped to 0.
  struct Case {
    gfx::Rect field;  // in the panel, 20 below the window's top
    double listHeight;
  } cases[] = {
      {{20, 340, 200, 40}, 80},   // bottom edge at 400 in the window: 80 left, not 400
      {{20, 80, 200, 40}, 340},   // 360 left, 400 wanted
      {{20, 10, 200, 40}, 400},   // all ten rows fit
      {{20, 450, 200, 40}, 0},    // below the window's bottom: never negative
  };
  for (const auto& c : cases) {
    auto field = makeField(c.field);
    field->showList(true, true);
    EXPECT_TRUE(field->isListShown());
    // While open, the field sits on the overlay and the overlay on the window; the frame is the
    // panel's, shifted down by 20, and the list starts at the field's bottom edge.
    EXPECT_EQ(field->superview(), field->overlayView());
    EXPECT_EQ(field->overlayView()->superview(), window);
    EXPECT_EQ(field->frame(), (gfx::Rect{20, c.field.origin.y + 20, 200, 40}));
    EXPECT_EQ(field->tableView()->frame(), (gfx::Rect{20, c.field.maxY() + 20, 200, c.listHeight}));
    EXPECT_EQ(field->preSuperView(), panel);
    // The closing animation is left to end before the field is removed, so the next case starts
    // with no overlay on screen.
    field->showList(false, true);
    clock.advance(1s);
    field->removeFromSuperview();
  }
}

TEST_F(SimPullDownTextFieldTest, TappingTheFieldTwiceOpensAndClosesWithoutAKeyboard) {
  auto field = makeField({20, 340, 200, 40});
  // A tap on the field reaches shouldBeginEditing, which opens the list.
  ui::TouchDriver::tap(*field);
  clock.advance(1s);
  EXPECT_EQ(field->overlayView()->backgroundColor(), gfx::Color::black().withAlpha(0.3));
  EXPECT_EQ(field->triangleLayer()->transform(), gfx::AffineTransform::scale(1, -1));
  ui::TouchDriver::tap(*field);
  // The second tap puts the field back in the panel at once, at its own frame; the overlay goes
  // only when the closing animation ends.
  EXPECT_EQ(field->superview(), panel);
  EXPECT_EQ(field->frame(), (gfx::Rect{20, 340, 200, 40}));
  EXPECT_TRUE(field->overlayView()->superview());  // until the closing animation ends
  clock.advance(1s);
  EXPECT_FALSE(field->overlayView()->superview());
  EXPECT_EQ(field->triangleLayer()->transform(), gfx::AffineTransform::identity());
  // shouldBeginEditing answered false, so the field never became first responder and no keyboard
  // came up.
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"show", "close"}));
  // The block ran with true on opening and false on closing.
  EXPECT_EQ(blockRuns, (std::vector<bool>{true, false}));
}

TEST_F(SimPullDownTextFieldTest, ATapOnTheDimmedOverlayCloses) {
  auto field = makeField({20, 80, 200, 40});
  ui::TouchDriver::tap(*field);
  clock.advance(1s);
  // Right of the list, which spans x 20 to 220 and y 140 to 480, so the tap lands on the bare
  // overlay, whose touch-up closes the list.
  ui::TouchDriver::tapAt({300, 470});
  clock.advance(1s);
  EXPECT_FALSE(field->isListShown());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"show", "close"}));
}

TEST_F(SimPullDownTextFieldTest, AChosenRowFillsTheFieldAndIsCheckedNextTime) {
  auto field = makeField({20, 10, 200, 40});
  // A colour set after setUp replaces the tint default, and the chosen row must use it.
  field->setHighlightedColor(gfx::Color::rgb(70, 183, 137));
  ui::TouchDriver::tap(*field);
  clock.advance(1s);
  // Row 3 is the fourth string; the listener's will call answers false, so the choice goes
  // through.
  ui::TouchDriver::tap(*cell(*field, 3));
  EXPECT_EQ(field->text(), "四年级");
  EXPECT_EQ(field->selectedIndex(), 3);
  clock.advance(1s);
  EXPECT_FALSE(field->isListShown());

  // Reopened: row 3 is checked and drawn in the highlighted colour, while the other rows stay
  // unchecked and gray.
  ui::TouchDriver::tap(*field);
  clock.advance(1s);
  auto chosen = cell(*field, 3);
  auto other = cell(*field, 2);
  ASSERT_TRUE(chosen && other);
  EXPECT_EQ(chosen->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
  EXPECT_EQ(chosen->textLabel()->textColor(), gfx::Color::rgb(70, 183, 137));
  EXPECT_EQ(other->accessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_EQ(other->textLabel()->textColor(), gfx::Color::gray());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"show", "will 3", "did 3", "close", "show"}));
}

// The open list's overlay holds the field; nothing may hold the overlay back but its window.
TEST_F(SimPullDownTextFieldTest, AFieldWhoseWindowGoesWithItsListOpenIsFreed) {
  // Only a weak reference leaves the scope, with the list still open and the field on the overlay.
  std::weak_ptr<SimPullDownTextField> gone;
  {
    auto field = makeField({20, 80, 200, 40});
    ui::TouchDriver::tap(*field);
    clock.advance(1s);
    ASSERT_TRUE(field->isListShown());
    gone = field;
  }
  // What a window that goes does to what it shows.
  for (auto shown = window->subviews(); const auto& view : shown) view->removeFromSuperview();
  // The field's weak overlayView_ and the overlay's weak capture of the field form no cycle, so
  // taking both off the window frees the field.
  EXPECT_TRUE(gone.expired());
}

TEST_F(SimPullDownTextFieldTest, AVetoLeavesTheChoiceAndCloses) {
  // The listener now answers true to will-select, vetoing every choice.
  listener->veto = true;
  auto field = makeField({20, 10, 200, 40});
  // Text set by hand, with selectedIndex still −1, so the test can show that the veto changes
  // neither.
  field->setText("二年级");
  ui::TouchDriver::tap(*field);
  clock.advance(1s);
  ui::TouchDriver::tap(*cell(*field, 3));
  clock.advance(1s);
  EXPECT_EQ(field->text(), "二年级");
  EXPECT_EQ(field->selectedIndex(), -1);
  EXPECT_FALSE(field->isListShown());
  // No did event: the veto path closes straight away.
  EXPECT_EQ(listener->events, (std::vector<std::string>{"show", "will 3", "close"}));
}

TEST_F(SimPullDownTextFieldTest, TheFieldStaysItsOwnDelegate) {
  auto field = makeField({20, 10, 200, 40});
  // A foreign delegate passed in is dropped; delegate() still returns the field itself.
  auto stranger = std::make_shared<ui::TextFieldDelegate>();
  field->setDelegate(stranger);
  EXPECT_EQ(field->delegate().get(), static_cast<ui::TextFieldDelegate*>(field.get()));
}

TEST_F(SimPullDownTextFieldTest, TheTriangleSitsAtTheRightPointingUp) {
  auto field = makeField({20, 10, 200, 40});
  // Side 40 / 4 = 10 at position (200 − 10, 40 / 2) = (190, 20), so the frame runs from 185 to 195
  // and from 15 to 25.
  EXPECT_EQ(field->triangleLayer()->frame(), (gfx::Rect{185, 15, 10, 10}));
  // Before any opening the table is zero high at the field's width, and nothing is chosen.
  EXPECT_EQ(field->tableView()->frame(), (gfx::Rect{0, 0, 200, 0}));
  EXPECT_EQ(field->selectedIndex(), -1);
}

}  // namespace
