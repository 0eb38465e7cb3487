// The class report's chart on a test screen, driven as the simulator drives the app: the
// slices grow and the largest turns down, then a tap turns another slice down and pops it
// out. Touches go through hit-testing of the turned pie.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/charts/KnowledgeChartView.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "kit/ScreenshotPixels_testing.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Renderer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Letters S to E with 3, 5, 8, 4, 2 and 1 knowledge points, in the report's colours.
const std::vector<gfx::Color> kPieLetterColours = {
    gfx::Color::rgb(238, 93, 48), gfx::Color::rgb(245, 108, 64), gfx::Color::rgb(255, 124, 27),
    gfx::Color::rgb(251, 140, 0), gfx::Color::rgb(255, 198, 0),  gfx::Color::rgb(255, 220, 59)};

// A white screen with the 210 × 210 chart centred at x 187.5, its top at 100: the pie's
// centre is (187.5, 205) on the 375-point screen.
class PieChartController : public ui::ViewController {
 public:
  std::shared_ptr<KnowledgeChartView> chart;
  std::vector<std::pair<std::ptrdiff_t, bool>> choices;

  void viewDidLoad() override {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    chart = KnowledgeChartView::initWithFrame({82.5, 100, 210, 210}, "已学知识点", {3, 5, 8, 4, 2, 1},
                                              kPieLetterColours, {"S", "A", "B", "C", "D", "E"}, "23");
    chart->setPieBlock([this](std::ptrdiff_t index, bool tapped) { choices.emplace_back(index, tapped); });
    view()->addSubview(chart);
    chart->reloadKnowledgeChartView();
  }
};

class PieChartApp : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    controller = std::make_shared<PieChartController>();
    window_->setRootViewController(controller);
    window_->makeKeyAndVisible();
    return true;
  }
  std::shared_ptr<PieChartController> controller;

 private:
  std::shared_ptr<ui::Window> window_;
};

// Pixels of the shot in a box of points around `centre` that are white (the letters; the
// slice colours all have little blue).
int pieWhitePixelsNear(const gfx::Image& shot, gfx::Point centre) {
  int white = 0;
  for (double y = centre.y - 11; y < centre.y + 11; y += 0.5) {
    for (double x = centre.x - 6; x < centre.x + 6; x += 0.5) {
      if (screenshotPixelAt(shot, x, y).b > 0.8) ++white;
    }
  }
  return white;
}

class PieChartScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    options.freshHome = true;
    std::string error;
    session = sim::Session::start(options, error);
    ASSERT_TRUE(session) << error;
    app = std::make_shared<PieChartApp>();
    session->launch(app);
  }
  std::shared_ptr<PieChartApp> app;
  std::unique_ptr<sim::Session> session;
};

TEST_F(PieChartScreenTest, TheLargestSliceTurnsDownAndATappedOneFollows) {
  auto& driver = session->driver();
  driver.advance(2s);
  EXPECT_EQ(app->controller->choices, (std::vector<std::pair<std::ptrdiff_t, bool>>{{2, false}}));
  const qltest::TemporaryFolder dir;
  ASSERT_FALSE(driver.screenshot((dir / "pie.png").string()));
  auto shot = ui::Renderer::renderScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->scale(), 2);
  // B (8 of 23) turned down: its colour on the ring below the centre, the white disc in the
  // middle, and nothing past the rim.
  expectColourNear(screenshotPixelAt(*shot, 187.5, 306), kPieLetterColours[2]);
  expectColourNear(screenshotPixelAt(*shot, 187.5, 205 + 40), gfx::Color::whiteColor());
  expectColourNear(screenshotPixelAt(*shot, 187.5, 313), gfx::Color::whiteColor());
  // Every slice on the ring at its middle angle (turned by −1.7074), each with its letter.
  struct Probe {
    gfx::Point ring;
    gfx::Point label;
  };
  const Probe probes[] = {
      {{211.78, 118.34}, {211.01, 121.08}}, {{275.62, 186.69}, {272.83, 187.27}},
      {{187.5, 295}, {187.5, 292.15}},      {{97.71, 198.86}, {100.55, 199.05}},
      {{130.7, 135.19}, {132.5, 137.4}},    {{163.22, 118.34}, {163.99, 121.08}},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    gfx::Point beside{probes[i].ring.x + (probes[i].ring.x - 187.5) * 0.12,
                      probes[i].ring.y + (probes[i].ring.y - 205) * 0.12};
    expectColourNear(screenshotPixelAt(*shot, beside.x, beside.y), kPieLetterColours[i]);
    EXPECT_GT(pieWhitePixelsNear(*shot, probes[i].label), 20);
  }

  // A (5 of 23) lies to the right; tapped, it turns down and pops out.
  driver.tapAt({275.62, 186.69});
  driver.advance(1.5s);
  EXPECT_EQ(app->controller->choices, (std::vector<std::pair<std::ptrdiff_t, bool>>{{2, false}, {1, true}}));
  ASSERT_FALSE(driver.screenshot((dir / "pie-tap.png").string()));
  auto tapped = ui::Renderer::renderScreen();
  expectColourNear(screenshotPixelAt(*tapped, 187.5, 306), kPieLetterColours[1]);
  // The slice pops out over a quarter second after the 1.42 s of turning: once it is out,
  // 2.1 points down with a radius of 108, its rim ends at 205 + 110.1 instead of 310.
  driver.advance(0.2s);
  auto popped = ui::Renderer::renderScreen();
  expectColourNear(screenshotPixelAt(*popped, 187.5, 314.5), kPieLetterColours[1]);
  expectColourNear(screenshotPixelAt(*popped, 187.5, 315.6), gfx::Color::whiteColor());
  expectColourNear(screenshotPixelAt(*popped, 187.5, 306), kPieLetterColours[1]);
}

}  // namespace
