/*
 * Starts a DemoServer on a free local port before each test and checks the question resources over
 * real HTTP. The tests cover the script's exact text and content type, each picture's status and
 * decoded pixel size, and the HTML fragments, whose picture addresses must carry this server's own
 * base URL. Each fetch goes through a fresh client, so the server is the only thing requests
 * share.
 */
#include "tools/demo-server/DemoQuestions.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>

#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"

namespace {

class DemoQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<DemoServer>();
    // start() gives the bound port, or a negative value when binding failed; the test stops here
    // rather than fetch from port -1.
    ASSERT_GT(server->start(), 0);
  }
  httplib::Result fetch(const std::string& path) const {
    httplib::Client client("127.0.0.1", server->port());
    return client.Get(path);
  }
  std::unique_ptr<DemoServer> server;
};

TEST_F(DemoQuestionsTest, TheScriptDefinesStopPlayOverTheAudioElements) {
  auto res = fetch("/resource/bundle_20160505.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/javascript; charset=utf-8");
  EXPECT_EQ(res->body,
            "function stopPlay() {\n"
            "  var players = document.getElementsByTagName('audio');\n"
            "  for (var i = 0; i < players.length; i++) players[i].pause();\n"
            "}\n");
}

TEST_F(DemoQuestionsTest, PicturesComeAtTheirSizesAndOneFails) {
  struct Case {
    const char* path;
    int status;
    int width;
    int height;
  } cases[] = {
      {"/question/pictures/half.png", 200, 40, 40},
      {"/question/pictures/root.png", 200, 40, 40},
      {"/question/pictures/bars.png", 200, 300, 120},
      {"/question/pictures/broken.png", 500, 0, 0},
      {"/question/pictures/other.png", 404, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = fetch(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Only a 200 carries an image; the 500 and 404 bodies are not decoded.
    if (c.status != 200) continue;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    auto image = gfx::Image::decode(res->body);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), c.width);
    EXPECT_EQ(image->pixelHeight(), c.height);
  }
}

TEST_F(DemoQuestionsTest, FragmentsNameThisServersPictures) {
  // The fragments name pictures by absolute address, so the expected texts are built from the port
  // this run was given.
  const std::string pictures = server->baseURL() + "/question/pictures/";
  struct Case {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"arithmetic", 200,
       "<p>小明有24个苹果，分给小红<img src=\"" + pictures + "half.png\">，小明还剩几个苹果？</p>"
       "<p>看线段图想一想：</p><p><img src=\"" + pictures + "bars.png\"></p><p>答：小明还剩（　）个苹果。</p>"},
      {"single-quoted", 200, "<p>算一算：<img src='" + pictures + "root.png'>里的数是16，结果是多少？</p>"},
      {"broken", 200, "<p>看图列式计算：</p><p><img src=\"" + pictures + "broken.png\"></p>"},
      {"empty", 200, ""},
      {"other", 404, "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name becomes /question/fragments/<name>.html; "empty" must answer 200 with no body,
    // unlike the 404 "not found" of an unknown name.
    auto res = fetch(std::string("/question/fragments/") + c.name + ".html");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body, c.body);
  }
}

}  // namespace
