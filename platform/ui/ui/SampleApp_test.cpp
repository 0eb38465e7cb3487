// A small app on the UI layer: a list in a navigation stack whose rows open a screen with
// a text field, a button and a label; driven by touches and rendered to PNG.
#include <gtest/gtest.h>

#include <cmath>

#include "fnd-testing/KeptFolder.h"
#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/ViewTreeDump.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A pushed screen whose Send button copies the field's text into the label, so the test can check
// that a tap reached the button's target.
class DetailScreen : public ViewController {
 public:
  explicit DetailScreen(std::string title) { setTitle(std::move(title)); }
  void viewDidLoad() override {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    field = std::make_shared<TextField>(gfx::Rect{20, 100, 280, 40});
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setPlaceholder("输入手机号");
    view()->addSubview(field);
    send = Button::make(ButtonType::Custom, {20, 160, 100, 44});
    send->setBackgroundColor(gfx::Color::rgb(255, 0, 0));
    send->setTitle("Send");
    // A weak capture keeps the button's target, held through this controller's view, from keeping
    // the controller alive. Once the screen is gone, a tap does nothing.
    std::weak_ptr<DetailScreen> weakSelf = sharedAs<DetailScreen>();
    send->addTarget([weakSelf](Control&, const Event*) {
      if (auto self = weakSelf.lock()) self->label->setText("Sent " + self->field->text());
    }, ControlEventTouchUpInside);
    view()->addSubview(send);
    label = std::make_shared<Label>(gfx::Rect{20, 220, 280, 30});
    label->setText("Nothing sent");
    view()->addSubview(label);
  }
  std::shared_ptr<TextField> field;
  std::shared_ptr<Button> send;
  std::shared_ptr<Label> label;
};

// Acts as its own table's data source and delegate, showing 20 rows that each push a DetailScreen
// titled after the row.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  ListScreen() { setTitle("List"); }
  void viewDidLoad() override {
    table = std::make_shared<TableView>(view()->bounds());
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    table->registerCell("Row", [](const std::string& id) {
      return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
    });
    // shared_from_this needs the controller to be owned by a shared_ptr already, as the test's
    // make_shared provides.
    auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    view()->addSubview(table);
  }
  std::size_t numberOfRows(TableView&, std::size_t) override { return 20; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
    auto cell = t.dequeueReusableCell("Row", p);
    cell->textLabel()->setText("Item " + std::to_string(p.row));
    return cell;
  }
  void didSelectRow(TableView& t, IndexPath p) override {
    // Deselects with animation before pushing, so the row is not left highlighted when the list
    // comes back.
    t.deselectRow(p, true);
    navigationController()->pushViewController(std::make_shared<DetailScreen>("Item " + std::to_string(p.row)), true);
  }
  std::shared_ptr<TableView> table;
};

// Compares on the 0–255 scale, allowing each channel to differ by less than 4.
bool near(gfx::Color c, double r, double g, double b) {
  return std::fabs(c.r * 255 - r) < 4 && std::fabs(c.g * 255 - g) < 4 && std::fabs(c.b * 255 - b) < 4;
}

TEST(SampleAppTest, NavigateTypeTapAndRender) {
  auto& clock = fnd::useManualClock();
  Screen::setMain(ScreenClass::iPhone5);
  auto list = std::make_shared<ListScreen>();
  auto nav = std::make_shared<NavigationController>(list);
  auto window = std::make_shared<Window>();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();

  // The first row sits under the translucent bar's bottom edge.
  auto row3 = list->table->cellForRow({0, 3});
  ASSERT_NE(row3, nullptr);
  // The bar area is 64 points high and rows are 44, so row 3 starts at 64 + 3 × 44 = 196 in window
  // space.
  EXPECT_EQ(row3->convertRect(row3->bounds(), nullptr), (gfx::Rect{0, 64 + 3 * 44, 320, 44}));
  TouchDriver::tap(*row3);
  // Half a second lets the push animation finish before the top controller is read.
  clock.advance(0.5s);
  auto detail = std::dynamic_pointer_cast<DetailScreen>(nav->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->title(), "Item 3");
  EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "Item 3");

  // Tapping the field makes it first responder, so the typed text goes into it.
  TouchDriver::tap(*detail->field);
  TextInputDriver::typeText("13800");
  TouchDriver::tap(*detail->send);
  EXPECT_EQ(detail->label->text(), "Sent 13800");
  // Lets the keyboard finish sliding in before the render.
  clock.advance(0.5s);

  auto image = Renderer::renderScreen();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixelWidth(), 640);
  EXPECT_EQ(image->pixelHeight(), 1136);
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  EXPECT_TRUE(Renderer::writePNG(*image, (kept / "sample-app.png").string()));
  // The pixel checks below multiply points by the screen's scale of 2, matching 640 pixels for 320
  // points.
  double s = 2;
  // The button's red, away from its title.
  EXPECT_TRUE(near(image->pixelColor(static_cast<int>(24 * s), static_cast<int>(164 * s)), 255, 0, 0));
  // The bar's pale grey over the white page.
  gfx::Color bar = image->pixelColor(static_cast<int>(300 * s), static_cast<int>(30 * s));
  // The bar must be lighter than 0.9 yet darker than the white page beneath it.
  EXPECT_GT(bar.r, 0.9);
  EXPECT_LT(bar.r, 0.99);
  // The keyboard along the bottom.
  EXPECT_TRUE(near(image->pixelColor(static_cast<int>(10 * s), static_cast<int>(560 * s)), 209, 213, 219));
  // The label's text: dark pixels inside its box, none just below it.
  int dark = 0, darkBelow = 0;
  // The label spans y 220–250, and the loops index pixels directly, so the points are doubled by
  // hand. Dark pixels must appear inside that box and none in y 252–290, where they would mean the
  // text spilled out.
  for (int y = 220 * 2; y < 250 * 2; ++y)
    for (int x = 20 * 2; x < 200 * 2; ++x) dark += image->pixelColor(x, y).r < 0.3;
  for (int y = 252 * 2; y < 290 * 2; ++y)
    for (int x = 20 * 2; x < 200 * 2; ++x) darkBelow += image->pixelColor(x, y).r < 0.3;
  EXPECT_GT(dark, 50);
  EXPECT_EQ(darkBelow, 0);
  EXPECT_NE(ViewTreeDump::dumpScreen().find("Sent 13800"), std::string::npos);

  // Back by the edge swipe.
  Application::shared().endEditing(true);
  // endEditing alone does not free the screen's bottom at once, so the clock moves on first.
  clock.advance(0.3s);  // until then the sliding keyboard takes the touches at its place
  // Starting 4 points from the left edge, the drag moves to x 280 in ten steps over 0.4 s, which
  // drives the back swipe.
  TouchDriver::drag({4, 400}, {280, 400}, 10, 0.4s);
  // A second lets the pop finish before the top controller and the bar's title are checked.
  clock.advance(1s);
  EXPECT_EQ(nav->topViewController(), list);
  EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "List");
  // Ending editing resigned the field, so once the clock has moved on the keyboard is no longer
  // shown.
  EXPECT_FALSE(Keyboard::shared()->isVisible());
}

}  // namespace
}  // namespace ui
