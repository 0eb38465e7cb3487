// The question web view on a test screen against the in-process demo server: a demo question
// with its formula pictures, fitted to its height; its figure in the photo browser; a picture
// that fails under the retry tip, and the retry once the server serves it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "features/web/SimWebView.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "media/SimPhotoBrowser.h"
#include "tools/demo-server/DemoQuestions.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Layer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A white screen holding one question view below where a bar would be.
class QuestionE2eScreen : public ui::ViewController {
 public:
  void viewDidLoad() override { view()->setBackgroundColor(gfx::Color::whiteColor()); }

  // A fresh view for `html`, the previous one gone.
  void showQuestion(const std::string& html) {
    if (question) question->removeFromSuperview();
    question = SimWebView::make(gfx::Rect(0, 64, view()->bounds().size.width, 100));
    question->setOrderNum(1);
    view()->addSubview(question);
    question->loadHTMLString(html, [this](SimWebView&, long status) { statuses.push_back(status); });
  }

  std::shared_ptr<SimWebView> question;
  std::vector<long> statuses;
};

class QuestionE2eApp : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    screen = std::make_shared<QuestionE2eScreen>();
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    return true;
  }
  std::shared_ptr<QuestionE2eScreen> screen;

 private:
  std::shared_ptr<ui::Window> window_;
};

class QuestionWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    options.freshHome = true;
    std::string error;
    session_ = sim::Session::start(options, error);
    ASSERT_TRUE(session_) << error;
    app_ = std::make_shared<QuestionE2eApp>();
    session_->launch(app_);
  }
  // The pages load in real time; the view's check for the pictures' cache files runs on the
  // session's clock, which moves only when told. Up to about 30 s of real time.
  bool reported(std::size_t n) {
    for (int turn = 0; turn < 300; ++turn) {
      if (fnd::RunLoop::main().runUntil([&] { return app_->screen->statuses.size() >= n; }, 100ms)) return true;
      session_->driver().advance(50ms);
    }
    return false;
  }
  // The page's snapshot and texts come a moment after its load, in real time.
  bool shows(const std::string& text) {
    return fnd::RunLoop::main().runUntil([&] { return !session_->driver().expect(text); }, 30s);
  }
  std::string shot(const std::string& name) const { return (shots_ / name).string(); }

  std::shared_ptr<QuestionE2eApp> app_;
  std::unique_ptr<sim::Session> session_;
  qltest::KeptFolder shots_{fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "QuestionWebView"};
};

TEST_F(QuestionWebViewTest, AQuestionWithItsPicturesThenTheRetryTip) {
  auto& driver = session_->driver();
  auto* server = session_->demoServer();
  ASSERT_TRUE(server);
  const std::string question = DemoQuestions::fragment("arithmetic", server->baseURL());
  auto& screen = *app_->screen;
  screen.showQuestion(question);
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(screen.statuses, std::vector<long>{1});
  ASSERT_TRUE(shows("看线段图想一想："));
  // Fitted: taller than the 100 it started with, the figure of 120 and the text inside.
  EXPECT_GT(screen.question->frame().size.height, 200);
  EXPECT_EQ(screen.question->maskView(), nullptr);
  ASSERT_FALSE(driver.screenshot(shot("question.png")));

  // The figure (300 × 120) opens in the photo browser; a tap closes it again.
  auto& page = *screen.question;
  const double figureX = std::stod(page.stringByEvaluatingJavaScript("document.images[1].getBoundingClientRect().left"));
  const double figureY = std::stod(page.stringByEvaluatingJavaScript("document.images[1].getBoundingClientRect().top"));
  driver.tapAt({figureX + 150, page.frame().origin.y + figureY + 60});
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return screen.presentedViewController() != nullptr; }, 30s));
  driver.advance(1s);
  ASSERT_TRUE(std::dynamic_pointer_cast<SimPhotoBrowser>(screen.presentedViewController()));
  ASSERT_FALSE(driver.screenshot(shot("browser.png")));
  driver.tapAt({187, 333});
  driver.advance(2s);
  EXPECT_EQ(screen.presentedViewController(), nullptr);

  // The pictures must come again, and the figure's path now fails.
  webimage::ImageCache::shared().clearMemory();
  webimage::ImageCache::shared().clearDisk();
  server->setFault("/question/pictures/bars.png", DemoFault::status(500));
  screen.statuses.clear();
  screen.showQuestion(question);
  ASSERT_TRUE(reported(1));
  driver.advance(1s);
  ASSERT_TRUE(shows("题目图片加载失败"));
  ASSERT_FALSE(driver.screenshot(shot("mask.png")));

  server->clearFault("/question/pictures/bars.png");
  ASSERT_FALSE(driver.tap("点击重试加载"));
  ASSERT_TRUE(reported(2));
  EXPECT_EQ(screen.statuses, (std::vector<long>{1, 1}));
  driver.advance(1s);
  EXPECT_TRUE(driver.expect("题目图片加载失败"));
  EXPECT_EQ(screen.question->maskView(), nullptr);
  // The figure is in the page now; a snapshot of the page at the view's fitted size follows.
  const auto shown = screen.question->layer()->contents();
  EXPECT_EQ(screen.question->stringByEvaluatingJavaScript("String(document.images[1].naturalWidth)"), "300");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] {
        auto contents = screen.question->layer()->contents();
        return contents && contents != shown && contents->size() == screen.question->bounds().size;
      },
      30s));
  ASSERT_TRUE(shows("看线段图想一想："));
  ASSERT_FALSE(driver.screenshot(shot("retried.png")));
}

}  // namespace
