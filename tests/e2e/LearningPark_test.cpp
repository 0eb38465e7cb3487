#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "features/park/QLLearningParkViewController.h"
#include "features/web/QLProductDeatilVC.h"
#include "gfx/Image.h"
#include "kit/QLEmptyView.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/EndToEndApp.h"
#include "tests/support/WebProcesses.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/Renderer.h"

namespace {

// The demo parent 李静 signed in, against the session's own demo server, whose learning
// park lists three products under three banners.
class LearningParkTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startApp()); }

  std::shared_ptr<QLNavigationController> parkNavigation() const {
    return QLAppDelegate::current()->rootViewController()->learningParkNavigationController();
  }
  // Pages load in real time, and the engine's first start takes seconds on a busy machine:
  // waits in half seconds, up to 60 s, until `text` shows.
  std::string waitForText(const std::string& text) {
    std::string error;
    for (int i = 0; i < 120; ++i) {
      error = run("expect \"" + text + "\"\n");
      if (error.empty()) return error;
      run("wait 500ms\n");
    }
    return error;
  }
  // Pixels where `text` shows on screen that stand out from the bar around it (the colour
  // 1 pt above the text): white on white has none.
  int pixelsStandingOut(const std::string& text) const {
    auto match = session_->driver().bestMatch(text);
    auto screen = ui::Renderer::renderScreen();
    if (!match || !screen) return 0;
    const double scale = screen->scale();
    const gfx::Rect where = match->visibleRect;
    const gfx::Color bar = screen->pixelColor(static_cast<int>(where.midX() * scale),
                                              static_cast<int>((where.minY() - 1) * scale));
    int count = 0;
    for (int y = static_cast<int>(where.minY() * scale); y < static_cast<int>(where.maxY() * scale); ++y) {
      for (int x = static_cast<int>(where.minX() * scale); x < static_cast<int>(where.maxX() * scale); ++x) {
        const gfx::Color c = screen->pixelColor(x, y);
        count += std::abs(c.r - bar.r) + std::abs(c.g - bar.g) + std::abs(c.b - bar.b) > 1.5 ? 1 : 0;
      }
    }
    return count;
  }
  std::vector<std::string> openedSince(std::size_t before) const {
    const auto& all = ui::Application::shared().openedURLs();
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }
};

TEST_F(LearningParkTest, TheParksProductsOpenTheirPagesWhoseLinksCallTheApp) {
  const std::size_t before = ui::Application::shared().openedURLs().size();
  ASSERT_TRUE(configurationArrived());
  ASSERT_EQ(run("tap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\nexpect \"限时特惠\"\n"
                "expect \"已有12,034位家长购买\"\nscreenshot " + shot("park.png") + "\n"
                "drag 187 550 187 150 300ms\nadvance 1s\nexpect \"更多服务敬请期待\"\n"
                "drag 187 150 187 550 300ms\nadvance 1s\n"
                "tap \"口算能力提升计划\"\nadvance 1s\n"),
            "");
  ASSERT_EQ(waitForText("课程介绍"), "");
  ASSERT_EQ(run("screenshot " + shot("product.png") + "\n"), "");
  auto product = std::dynamic_pointer_cast<QLProductDeatilVC>(parkNavigation()->topViewController());
  ASSERT_TRUE(product);
  EXPECT_EQ(product->title(), "口算能力提升计划");

  ASSERT_EQ(run("tap \"在浏览器中打开\"\n"), "");
  EXPECT_TRUE(waitWithTheClock([&] { return !openedSince(before).empty(); }));
  EXPECT_EQ(openedSince(before), std::vector<std::string>{"https://www.quillor.example/parents"});
  ASSERT_EQ(run("tap \"打开两个网页\"\n"), "");
  EXPECT_TRUE(waitWithTheClock([&] { return openedSince(before).size() == 3; }));
  EXPECT_EQ(openedSince(before), (std::vector<std::string>{"https://www.quillor.example/parents",
                                                           "https://www.quillor.example/parents/one",
                                                           "https://www.quillor.example/parents/two"}));

  ASSERT_EQ(run("back\nadvance 1s\ntap \"我的\"\nwait 10s for \"Fennimo商城\"\ntap \"Fennimo商城\"\nadvance 1s\n"), "");
  ASSERT_EQ(waitForText("家长书城精选"), "");
  ASSERT_EQ(run("screenshot " + shot("mall.png") + "\n"), "");
}

TEST_F(LearningParkTest, AFailedIndexShowsItsErrorUntilAnAppearanceWithoutTheFault) {
  ASSERT_TRUE(configurationArrived());
  ASSERT_EQ(run("tap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\n"), "");
  session_->demoServer()->setFault("/parent/learning-center/index", DemoFault::code(10000, "服务器开小差了"));
  ASSERT_EQ(run("drag 187 200 187 500 300ms\nadvance 1s\nwait 10s for \"服务器开小差了\"\n"), "");
  auto park = std::dynamic_pointer_cast<QLLearningParkViewController>(parkNavigation()->viewControllers().front());
  ASSERT_TRUE(park);
  ASSERT_TRUE(park->errorView());

  session_->demoServer()->clearFault("/parent/learning-center/index");
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\n"), "");
  EXPECT_EQ(park->errorView(), nullptr);
}

// A page that cannot load is blank; its "刷新" is the parent's one way on, so it must be seen
// on the white bar, and bring the page once the server answers.
TEST_F(LearningParkTest, APageThatCannotLoadOffersARefreshThatShowsOnTheBar) {
  struct Case {
    const char* path;
    std::string open;
    const char* pageText;
    const char* shotName;
  } cases[] = {
      {"/learning/pages/plan.html", "tap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\ntap \"口算能力提升计划\"\n", "课程介绍",
       "product-refresh.png"},
      {"/page/ToMall.aspx", "tap \"我的\"\nwait 10s for \"Fennimo商城\"\ntap \"Fennimo商城\"\n", "家长书城精选", "mall-refresh.png"},
  };
  ASSERT_TRUE(configurationArrived());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    session_->demoServer()->setFault(c.path, DemoFault::drop());
    ASSERT_EQ(run(c.open + "advance 1s\nwait 30s for \"刷新\"\nscreenshot " + shot(c.shotName) + "\n"), "");
    // Two characters of 16 pt at @2x: hundreds of glyph pixels.
    EXPECT_GT(pixelsStandingOut("刷新"), 100);

    session_->demoServer()->clearFault(c.path);
    ASSERT_EQ(run("tap \"刷新\"\n"), "");
    ASSERT_EQ(waitForText(c.pageText), "");
    EXPECT_NE(run("expect \"刷新\"\n"), "");
    ASSERT_EQ(run("back\nadvance 1s\n"), "");
  }
}

// The page's web process killed while it shows: the page goes, "刷新" shows on the bar, and
// brings the page back in a new web process.
TEST_F(LearningParkTest, APageWhoseWebProcessIsKilledOffersARefreshThatLoadsItAgain) {
  struct Case {
    std::string open;
    const char* pageText;
    const char* shotName;
  } cases[] = {
      {"tap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\ntap \"口算能力提升计划\"\n", "课程介绍", "product-killed.png"},
      {"tap \"我的\"\nwait 10s for \"Fennimo商城\"\ntap \"Fennimo商城\"\n", "家长书城精选", "mall-killed.png"},
  };
  ASSERT_TRUE(configurationArrived());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageText);
    const std::string shown = "wait 60s for \"" + std::string(c.pageText) + "\"\n";
    ASSERT_EQ(run(c.open + "advance 1s\n" + shown), "");
    EXPECT_NE(run("expect \"刷新\"\n"), "");

    ASSERT_GE(qltest::killWebProcesses(), 1);
    ASSERT_EQ(run("wait 60s for \"刷新\"\nscreenshot " + shot(c.shotName) + "\n"), "");
    EXPECT_GT(pixelsStandingOut("刷新"), 100);
    // Nothing of the dead page is left to read or tap.
    EXPECT_NE(run("expect \"" + std::string(c.pageText) + "\"\n"), "");

    ASSERT_EQ(run("tap \"刷新\"\n" + shown), "");
    EXPECT_NE(run("expect \"刷新\"\n"), "");
    ASSERT_EQ(run("back\nadvance 1s\n"), "");
  }
}

}  // namespace
