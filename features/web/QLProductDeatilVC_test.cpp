#include "features/web/QLProductDeatilVC.h"

#include <gtest/gtest.h>

#include "features/web/QLBookStoreVC.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/RunLoop.h"
#include "net/LocalTestServer.h"
#include "ui/Screen.h"
#include "webview/WebView.h"

namespace {

using namespace std::chrono_literals;

// Counts the page's finished loads.
class ProductPageUnderTest : public QLProductDeatilVC {
 public:
  using QLProductDeatilVC::QLProductDeatilVC;
  void webViewDidFinishLoad(webview::WebView& view) override {
    QLProductDeatilVC::webViewDidFinishLoad(view);
    ++finishes;
  }
  int finishes = 0;
};

TEST(QLProductDeatilVCTest, TheProductPageLoadsAgainAtEveryAppearanceAndDoesNotBounce) {
  qltest::TemporaryHome home;
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  net::LocalTestServer site;
  site.server().Get("/plan", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<h1>口算能力提升计划</h1>", "text/html; charset=utf-8");
  });
  site.server().set_keep_alive_max_count(1);
  site.start();
  auto page = std::make_shared<ProductPageUnderTest>(site.url("/plan"));
  page->setDeatilTitle("口算能力提升计划");
  page->view()->setFrame(gfx::Rect(0, 0, 375, 603));
  EXPECT_EQ(page->title(), "口算能力提升计划");
  EXPECT_FALSE(page->webView()->scrollView()->bounces());
  page->beginAppearanceTransition(true, false);
  page->endAppearanceTransition();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->finishes == 1; }, 10s));
  page->webView()->stringByEvaluatingJavaScript("window.seen = 1");

  // Back from a screen pushed over it: a fresh page (no script state left).
  page->beginAppearanceTransition(false, false);
  page->endAppearanceTransition();
  page->beginAppearanceTransition(true, false);
  page->endAppearanceTransition();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->finishes == 2; }, 10s));
  EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("String(window.seen)"), "undefined");
  EXPECT_EQ(page->title(), "口算能力提升计划");
}

TEST(QLBookStoreVCTest, TheMallPageHasItsOwnTitle) {
  qltest::TemporaryHome home;
  auto mall = std::make_shared<QLBookStoreVC>(*fnd::Url::parse("https://mall.test/page/ToMall.aspx"));
  mall->view();
  EXPECT_EQ(mall->title(), "Fennimo商城");
  EXPECT_EQ(mall->url(), "https://mall.test/page/ToMall.aspx");
  EXPECT_EQ(mall->className(), "QLBookStoreVC");
}

}  // namespace
