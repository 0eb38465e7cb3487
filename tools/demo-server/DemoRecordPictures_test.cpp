/*
 * Checks the record pictures over HTTP against a freshly started DemoServer. The tests cover each
 * format's content type, leading signature bytes, size and two sample pixels, then the addresses
 * that answer 404. A last test shows that a slow picture waits without holding up other requests
 * and still answers once the server stops. requestLog() tells that test when the server has taken
 * its request.
 */
#include "tools/demo-server/DemoRecordPictures.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <future>
#include <thread>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"

namespace {

class DemoRecordPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnd::useManualClock();
    server = std::make_unique<DemoServer>();
    ASSERT_GT(server->start(), 0);
  }

  httplib::Result fetch(const std::string& path) const {
    httplib::Client client("127.0.0.1", server->port());
    return client.Get(path);
  }

  // True once the server has logged a request to path, which it does before answering it.
  bool logged(const std::string& path) const {
    for (const auto& entry : server->requestLog()) {
      if (entry.path == path) return true;
    }
    return false;
  }

  std::unique_ptr<DemoServer> server;
};

// Within `tolerance` per channel (0 to 255), for the lossy formats.
void expectRecordPictureColor(const gfx::Color& actual, gfx::Color expected, double tolerance) {
  EXPECT_NEAR(actual.r * 255, expected.r * 255, tolerance);
  EXPECT_NEAR(actual.g * 255, expected.g * 255, tolerance);
  EXPECT_NEAR(actual.b * 255, expected.b * 255, tolerance);
  EXPECT_NEAR(actual.a * 255, expected.a * 255, tolerance);
}

TEST_F(DemoRecordPicturesTest, BadgesAndIllustrationsDecodeInTheirFormats) {
  struct Case {
    const char* path;
    const char* type;
    const char* magic;
    gfx::Color corner;  // the pixel at (1, 1)
    gfx::Color probe;   // the pixel at (6, 50): the badge's disc, or the illustration's ground
    double tolerance;
  };
  const gfx::Color clear = gfx::Color::clear();
  const Case cases[] = {
      {"/resources/children/tags/speak@2x.png", "image/png", "\x89PNG", clear, gfx::Color::rgb(39, 184, 244), 0},
      {"/resources/children/tags/damage@2x.png", "image/png", "\x89PNG", clear, gfx::Color::rgb(255, 102, 102), 0},
      {"/resources/children/tags/class@2x.webp", "image/webp", "RIFF", clear, gfx::Color::rgb(255, 167, 38), 8},
      {"/resources/children/pictures/calculation@2x.jpg", "image/jpeg", "\xFF\xD8\xFF",
       gfx::Color::rgb(232, 246, 253), gfx::Color::rgb(232, 246, 253), 8},
      {"/resources/children/pictures/homework@2x.webp", "image/webp", "RIFF", gfx::Color::rgb(255, 244, 229),
       gfx::Color::rgb(255, 244, 229), 8},
      {"/resources/children/slow/pictures/contest@2x.jpg", "image/jpeg", "\xFF\xD8\xFF",
       gfx::Color::rgb(255, 249, 225), gfx::Color::rgb(255, 249, 225), 8},
  };
  // With no delay, the slow contest case answers at once like the others.
  server->recordPictures().setSlowDelay(fnd::Seconds(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = fetch(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
    EXPECT_TRUE(result->body.starts_with(c.magic));
    // Decoding at scale 2 makes the 100-pixel image 50 points on a side, as the @2x names promise.
    auto image = gfx::Image::decode(result->body, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 100);
    EXPECT_EQ(image->pixelHeight(), 100);
    EXPECT_EQ(image->size(), (gfx::Size{50, 50}));
    // The PNG cases allow no difference; the lossy JPEG and WebP cases allow 8 of 255 per channel.
    expectRecordPictureColor(image->pixelColor(1, 1), c.corner, c.tolerance);
    expectRecordPictureColor(image->pixelColor(6, 50), c.probe, c.tolerance);
  }
}

TEST_F(DemoRecordPicturesTest, AnAddressItDoesNotDrawAnswersNotFound) {
  server->recordPictures().setSlowDelay(fnd::Seconds(0));
  // An unknown name, a known name with the wrong extension, a bare folder and an unknown slow name
  // each find no table entry.
  for (const char* path : {"/resources/children/tags/duty@2x.png", "/resources/children/tags/speak@2x.jpg",
                           "/resources/children/pictures/", "/resources/children/slow/tags/duty@2x.png"}) {
    SCOPED_TRACE(path);
    auto result = fetch(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

TEST_F(DemoRecordPicturesTest, ASlowPictureHoldsNoOtherRequestAndEndsWithTheServer) {
  // Ten minutes, far beyond the test's run, so only stop() can end the slow wait.
  server->recordPictures().setSlowDelay(fnd::Seconds(600));
  const std::string slowPath = "/resources/children/slow/pictures/cleanup@2x.webp";
  auto slow = std::async(std::launch::async, [this, slowPath] { return fetch(slowPath); });
  // Once the server has taken it, the slow request waits in its handler.
  while (!logged(slowPath)) std::this_thread::yield();

  // The plain address of the same picture answers while the slow one is still pending.
  auto quick = fetch("/resources/children/pictures/cleanup@2x.webp");
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->status, 200);
  EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

  // Stopping ends the slow wait. The late reply still carries the picture, byte for byte the same
  // as the quick one, since both come from one cached drawing.
  server->stop();
  auto late = slow.get();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 200);
  EXPECT_EQ(late->body, quick->body);
}

}  // namespace
