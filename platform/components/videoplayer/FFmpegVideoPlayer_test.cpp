/*
 * Tests FFmpegVideoPlayer end to end against clips, playlists and servers built on the spot with
 * the ffmpeg command line and a local HTTP(S) server. Each test starts playback through the
 * fixture's start(), which sets the content, turns on autoplay and calls prepareToPlay. It then
 * drives the main run loop until a PlayerPostLog has seen the notifications it needs. The log
 * records each post with the player's state at that moment, so tests check both the order of posts
 * and the state seen by observers. Pictures are checked by reading back the frame number painted
 * into each frame.
 */
#include "videoplayer/FFmpegVideoPlayer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "net/ClosedLoopbackPort.h"
#include "net/LocalTestIdentity.h"
#include "net/LocalTestServer.h"
#include "videoplayer/MediaInput.h"
#include "ui/ImageView.h"

namespace videoplayer {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Frames carry their number as eight 40-pixel-wide columns, white for a set bit.
const char* const kNumberedFrames =
    "nullsrc=s=320x240:r=25:d=2,geq=lum='if(bitand(N\\,pow(2\\,floor(X/40)))\\,235\\,16)'"
    ":cb=128:cr=128,format=yuv420p";
// Two seconds of a 440 Hz tone at 44.1 kHz, the same length as kNumberedFrames (25 fps for 2 s, so
// frames 0 to 49).
const char* const kSine = "sine=frequency=440:sample_rate=44100:duration=2";

// Runs ffmpeg with errors only, no prompt and overwrite on. A non-zero exit fails the assertion,
// which returns only from this helper, so the calling test carries on past it.
void playerTestFfmpeg(const std::string& arguments) {
  std::string command = "ffmpeg -nostdin -v error -y " + arguments;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Reads the frame number back by sampling the middle of each 40-pixel column on the middle row.
// For example, frame 25 is 0b11001, so the columns at x = 20, 140 and 180 read white (luma 235,
// red above 0.5) and the rest read black.
int playerTestFrameNumber(const gfx::Image& image) {
  int number = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (image.pixelColor(bit * 40 + 20, 120).r > 0.5) number |= 1 << bit;
  }
  return number;
}

// One recorded notification: its name, the player's playbackState() when it arrived, and the
// "code" from userInfo (0 when userInfo is not an object).
struct PlayerPost {
  std::string name;
  int state;
  int code;
};

// Records every notification of the player in order, with the state at the moment of the
// post, and wakes the run loop for each so runUntil sees it.
class PlayerPostLog {
 public:
  // Registers for the five player notifications with no particular sender. The tokens are kept in
  // tokens_ for as long as the log exists.
  explicit PlayerPostLog(const VideoPlayer& player) : player_(player) {
    for (const char* name : {kPreparedNotification, kPlaybackCompletedNotification,
                             kErrorNotification, kSeekCompletedNotification,
                             kCurrentPositionNotification}) {
      tokens_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, nullptr, [this](const fnd::Notification& n) {
            // The state is read inside the callback, so it is the state the player had while
            // posting, not the state when the test later looks.
            PlayerPost post{n.name, player_.playbackState(),
                            n.userInfo.is_object() ? n.userInfo.value("code", 0) : 0};
            {
              // The mutex keeps a callback from appending while posts() copies the vector.
              std::lock_guard lock(mutex_);
              posts_.push_back(post);
            }
            fnd::RunLoop::main().post([] {});
          }));
    }
  }
  // Returns a copy, so callers can iterate it without holding the lock while new posts arrive.
  std::vector<PlayerPost> posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& post : posts()) n += post.name == name;
    return n;
  }
  std::vector<std::string> namesWithout(const std::string& skipped) const {
    std::vector<std::string> names;
    for (const auto& post : posts()) {
      if (post.name != skipped) names.push_back(post.name);
    }
    return names;
  }
  // `times` counts all posts of that name seen so far, not new ones. A second seek therefore waits
  // for a total of 2.
  bool waitFor(const std::string& name, int times = 1, fnd::Seconds limit = 20s) const {
    return fnd::RunLoop::main().runUntil([&] { return count(name) >= times; }, limit);
  }

 private:
  const VideoPlayer& player_;
  mutable std::mutex mutex_;
  std::vector<PlayerPost> posts_;
  std::vector<fnd::ObserverToken> tokens_;
};

// Members are built in the order folder, player, log. The log refers to the player, so it is built
// after it and destroyed before it.
class FFmpegVideoPlayerTest : public ::testing::Test {
 protected:
  // With local files allowed, "file:" content passes MediaInput::classify. Without this, every
  // fileURL() test would fail with kErrorBadContent.
  void SetUp() override {
    fnd::Settings settings;
    settings.allowLocalVideoFiles = true;
    fnd::Settings::override(settings);
  }

  // -movflags +faststart puts the MP4 index before the media data, and -shortest ends the file
  // with the shorter of the two inputs. The result is a 2 s clip whose frame n shows n.
  std::string makeClip(const std::string& name = "clip.mp4") {
    playerTestFfmpeg("-f lavfi -i \"" + std::string(kNumberedFrames) + "\" -f lavfi -i \"" + kSine +
                     "\" -c:v mpeg4 -q:v 2 -c:a aac -movflags +faststart -shortest " +
                     (folder / name).string());
    return (folder / name).string();
  }
  // The path is appended after "file:" with no "//". classify only needs more than five characters
  // after that prefix.
  std::string fileURL(const std::string& path) { return "file:" + path; }

  void start(const std::string& content) {
    player.view();
    player.setContentString(content);
    player.setShouldAutoplay(true);
    player.prepareToPlay();
  }
  std::shared_ptr<const gfx::Image> shownFrame() {
    // Assumes the player's view is a ui::ImageView. A null image means no frame has been shown
    // yet.
    auto view = std::static_pointer_cast<ui::ImageView>(player.view());
    return view->image();
  }

  qltest::TemporaryFolder folder;
  FFmpegVideoPlayer player;
  PlayerPostLog log{player};
};

TEST_F(FFmpegVideoPlayerTest, PlaysAClipToItsEndOnce) {
  std::string clip = makeClip();
  player.view();
  EXPECT_EQ(player.currentTime(), 0);
  start(fileURL(clip));
  // prepareToPlay switches to Preparing before returning. The open itself finishes later and is
  // reported by kPreparedNotification.
  EXPECT_EQ(player.playbackState(), kPlaybackStatePreparing);
  ASSERT_TRUE(log.waitFor(kPreparedNotification));
  EXPECT_NEAR(player.duration(), 2.0, 0.05);
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  // Drains anything still queued after the completion, so the checks below see the final list of
  // posts.
  fnd::RunLoop::main().runUntilIdle();

  auto posts = log.posts();
  EXPECT_EQ(posts.front().name, kPreparedNotification);
  // With autoplay on, the player is already Playing when Prepared is posted.
  EXPECT_EQ(posts.front().state, kPlaybackStatePlaying);
  EXPECT_EQ(posts.back().name, kPlaybackCompletedNotification);
  EXPECT_EQ(posts.back().state, kPlaybackStateEnded);
  EXPECT_EQ(log.count(kPlaybackCompletedNotification), 1);
  // Every 0.5 s of two seconds of playing.
  EXPECT_GE(log.count(kCurrentPositionNotification), 3);
  EXPECT_LE(log.count(kCurrentPositionNotification), 4);
  EXPECT_EQ(player.playbackState(), kPlaybackStateEnded);
  EXPECT_NEAR(player.currentTime(), 2.0, 0.05);
  ASSERT_TRUE(shownFrame());
  EXPECT_EQ(shownFrame()->pixelWidth(), 320);
  // The last frame of the 50 is number 49. Allowing 48 tolerates the final frame not being the one
  // on screen.
  EXPECT_GE(playerTestFrameNumber(*shownFrame()), 48);

  player.stop();
  // A second stop() on a stopped player must do nothing more.
  player.stop();
  EXPECT_EQ(player.playbackState(), kPlaybackStateStopped);
  EXPECT_EQ(player.currentTime(), 0);
  EXPECT_EQ(player.duration(), 0);
}

TEST_F(FFmpegVideoPlayerTest, PausingHoldsTheTimeAndPostsNoPositions) {
  start(fileURL(makeClip()));
  ASSERT_TRUE(log.waitFor(kCurrentPositionNotification));
  player.pause();
  EXPECT_EQ(player.playbackState(), kPlaybackStatePaused);
  double held = player.currentTime();
  int positions = log.count(kCurrentPositionNotification);
  // A whole position interval passes without a post while paused.
  EXPECT_FALSE(fnd::RunLoop::main().runUntil(
      [&] { return log.count(kCurrentPositionNotification) > positions; }, 0.8s));
  EXPECT_EQ(player.currentTime(), held);
  player.play();
  EXPECT_EQ(player.playbackState(), kPlaybackStatePlaying);
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  EXPECT_EQ(log.count(kPlaybackCompletedNotification), 1);
}

TEST_F(FFmpegVideoPlayerTest, SeeksLandOnTheTargetFrameWhileShownOrClampedAtTheEnds) {
  start(fileURL(makeClip()));
  ASSERT_TRUE(log.waitFor(kPreparedNotification));
  player.pause();

  struct Case {
    double target;
    double time;
    int frame;  // -1: not checked
  };
  // At 25 fps, 1.0 s is frame 25 and 0.4 s is frame 10. Negative and NaN targets clamp to 0. A
  // target of 5 s clamps to the 2 s end, where the frame is not checked.
  const Case cases[] = {{1.0, 1.0, 25}, {0.4, 0.4, 10}, {-1, 0, 0}, {NAN, 0, 0}, {5, 2.0, -1}};
  int seeks = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    player.seekTo(c.target);
    ASSERT_TRUE(log.waitFor(kSeekCompletedNotification, ++seeks));
    // Lets the frame that the seek decoded reach the view before it is sampled.
    fnd::RunLoop::main().runUntilIdle();
    // Checked after draining: each seek posts exactly one completion, never a late duplicate.
    EXPECT_EQ(log.count(kSeekCompletedNotification), seeks);
    EXPECT_NEAR(player.currentTime(), c.time, 0.04);
    EXPECT_EQ(player.playbackState(), kPlaybackStatePaused);
    if (c.frame >= 0) {
      ASSERT_TRUE(shownFrame());
      EXPECT_EQ(playerTestFrameNumber(*shownFrame()), c.frame);
    }
  }

  // While playing: the seek completes once and playing goes on from there to the end.
  player.seekTo(1.0);
  player.play();
  // The tolerance is wider than 0.04 because playing may already have moved the time past the
  // target.
  ASSERT_TRUE(log.waitFor(kSeekCompletedNotification, ++seeks));
  EXPECT_NEAR(player.currentTime(), 1.0, 0.1);
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  EXPECT_EQ(log.count(kSeekCompletedNotification), seeks);
}

TEST_F(FFmpegVideoPlayerTest, ASeekBeforePrepareCompletesAtOnce) {
  // With nothing opened, the seek completes synchronously without running the loop, and the time
  // stays 0.
  player.seekTo(3);
  EXPECT_EQ(log.count(kSeekCompletedNotification), 1);
  EXPECT_EQ(player.currentTime(), 0);
}

TEST_F(FFmpegVideoPlayerTest, RefusedContentFailsWith513WithoutOpeningAFile) {
  std::string clip = makeClip();
  fnd::Settings filesOff;
  // Under these default Settings the test expects "file:" content to be refused. Every case below
  // must therefore fail in classify, before any open.
  fnd::Settings::override(filesOff);
  // Empty, no scheme, a scheme other than http/https/file, and "http:/" without the "://" that
  // classify requires.
  const char* const contents[] = {"", "clip.mp4", "ftp://127.0.0.1/clip.mp4", "http:/x"};
  std::vector<std::string> cases(std::begin(contents), std::end(contents));
  cases.push_back(fileURL(clip));
  cases.push_back("concat:" + clip + "|" + clip);
  cases.push_back(clip);
  // The clip's write time is compared after the loop, so the refused cases must leave the file
  // untouched.
  auto before = fs::last_write_time(clip);
  for (const auto& content : cases) {
    SCOPED_TRACE(content);
    // A fresh log per case makes the exactly-one-post check cover only this case.
    PlayerPostLog each(player);
    start(content);
    ASSERT_TRUE(each.waitFor(kErrorNotification));
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(each.posts().size(), 1u);
    EXPECT_EQ(each.posts()[0].code, kErrorBadContent);
    EXPECT_EQ(each.posts()[0].state, kPlaybackStateEnded);
    // Resets the player so the next case starts from Stopped.
    player.stop();
  }
  EXPECT_EQ(fs::last_write_time(clip), before);
}

TEST_F(FFmpegVideoPlayerTest, InputsThatCannotPlayFailWithTheirCodeAndThenPostNothing) {
  // A WAV whose format tag names no codec.
  std::string wav = (folder / "unknown.wav").string();
  playerTestFfmpeg("-f lavfi -i \"" + std::string(kSine) + "\" -t 0.5 " + wav);
  {
    std::fstream file(wav, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 20 is the format-tag field of the canonical WAV header. The file is opened for both
    // input and output so that these two bytes are overwritten in place without truncating it.
    file.seekp(20);
    file.put('\x34').put('\x12');
  }

  net::LocalTestServer server;
  std::string clipBytes;
  {
    std::ifstream in(makeClip(), std::ios::binary);
    clipBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  server.server().Get("/missing.mp4", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
  });
  server.server().Get("/broken.mp4", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
  });
  server.server().Get("/cut.mp4", [&](const httplib::Request&, httplib::Response& res) {
    // The full length is announced, but only half the bytes are written. The next call starts at
    // that half and returns false, which ends the connection early.
    res.set_content_provider(clipBytes.size(), "video/mp4",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // Half the body, then the connection goes.
                               if (offset >= clipBytes.size() / 2) return false;
                               sink.write(clipBytes.data(), clipBytes.size() / 2);
                               return true;
                             });
  });
  server.start();
  const net::ClosedLoopbackPort refused;

  struct Case {
    std::string content;
    int code;
  };
  // From MediaInput::errorCodeFor: a 404 or a missing file maps to kErrorCannotOpen. A 500, a
  // refused connection or a cut body falls through to the default, which is kErrorNetwork for
  // network inputs.
  const Case cases[] = {
      {fileURL(wav), kErrorNoDecoder},
      {fileURL((folder / "nothing.mp4").string()), kErrorCannotOpen},
      {server.url("/missing.mp4"), kErrorCannotOpen},
      {server.url("/broken.mp4"), kErrorNetwork},
      {"http://127.0.0.1:" + std::to_string(refused.port()) + "/clip.mp4", kErrorNetwork},
      {server.url("/cut.mp4"), kErrorNetwork},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    PlayerPostLog each(player);
    start(c.content);
    ASSERT_TRUE(each.waitFor(kErrorNotification));
    EXPECT_EQ(each.posts().back().code, c.code);
    EXPECT_EQ(each.posts().back().state, kPlaybackStateEnded);
    EXPECT_EQ(player.playbackState(), kPlaybackStateEnded);
    // Nothing follows an error.
    EXPECT_FALSE(fnd::RunLoop::main().runUntil(
        [&] { return each.posts().back().name != kErrorNotification; }, 0.6s));
    EXPECT_EQ(each.count(kErrorNotification), 1);
    player.stop();
  }
}

// Frames are held to the pixel limit of pictures: a 320 × 240 clip (76,800 pixels) plays at
// a limit of exactly that and fails as a stream without a decoder at one pixel less, before
// any frame is decoded or shown.
TEST_F(FFmpegVideoPlayerTest, FramesAboveThePixelLimitFailThePlaybackAsNoDecoder) {
  std::string clip = makeClip();
  fnd::Settings settings;
  settings.allowLocalVideoFiles = true;
  // A 320 × 240 frame has exactly 76,800 pixels, so frameFits passes at this limit.
  settings.maxPicturePixels = 76800;
  fnd::Settings::override(settings);
  {
    PlayerPostLog each(player);
    start(fileURL(clip));
    ASSERT_TRUE(each.waitFor(kPreparedNotification));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return shownFrame() != nullptr; }, 20s));
    EXPECT_EQ(shownFrame()->pixelWidth(), 320);
    EXPECT_EQ(each.count(kErrorNotification), 0);
    player.stop();
  }
  // With a limit of 76,799, 76,800 > 76,799, and MediaInput::open returns kErrorNoDecoder right
  // after probing.
  settings.maxPicturePixels = 76799;
  fnd::Settings::override(settings);
  FFmpegVideoPlayer refusing;
  PlayerPostLog each(refusing);
  refusing.view();
  refusing.setContentString(fileURL(clip));
  refusing.setShouldAutoplay(true);
  refusing.prepareToPlay();
  ASSERT_TRUE(each.waitFor(kErrorNotification));
  // Position posts are ignored. Apart from them, only the error may appear, and no Prepared.
  EXPECT_EQ(each.namesWithout(kCurrentPositionNotification), std::vector<std::string>{kErrorNotification});
  EXPECT_EQ(each.posts().back().code, kErrorNoDecoder);
  EXPECT_EQ(refusing.playbackState(), kPlaybackStateEnded);
  // No frame ever reached the view.
  EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(refusing.view())->image(), nullptr);
}

TEST_F(FFmpegVideoPlayerTest, HttpsPlaysOnlyFromAServerWhoseCertificateIsTrusted) {
  std::string clipBytes;
  {
    std::ifstream in(makeClip(), std::ios::binary);
    clipBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  net::LocalTestIdentity identity;
  std::string authority = (folder / "ca.pem").string();
  identity.writeCertificate(authority);
  net::LocalTestServer server(
      std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key()), "https");
  server.server().Get("/clip.mp4", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(clipBytes, "video/mp4");
  });
  server.start();

  start(server.url("/clip.mp4"));
  // Verification against the system CA file fails. errorCodeFor maps TLS failures of a network
  // input to kErrorNetwork.
  ASSERT_TRUE(log.waitFor(kErrorNotification));
  EXPECT_EQ(log.posts().back().code, kErrorNetwork);
  player.stop();

  MediaInput::setCertificateAuthorityFile(authority);
  // The setting is the process's: the next test trusts the system's authorities again.
  struct SystemAuthorities {
    // The destructor also runs when an ASSERT below returns early, so the process-wide path is
    // always put back.
    ~SystemAuthorities() { MediaInput::setCertificateAuthorityFile("/etc/ssl/certs/ca-certificates.crt"); }
  } systemAuthoritiesAfter;
  start(server.url("/clip.mp4"));
  ASSERT_TRUE(log.waitFor(kPreparedNotification));
  EXPECT_NEAR(player.duration(), 2.0, 0.05);
  player.stop();
}

TEST_F(FFmpegVideoPlayerTest, StopDuringAnOpenThatASilentServerHoldsReturnsAndPostsNothing) {
  // Accepts connections (the kernel does) but never answers them.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is zero from value-initialisation, so the kernel picks a free port. getsockname then
  // reads it back.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Connections complete into the backlog, but nothing ever accepts them or sends a byte. The open
  // therefore hangs in Preparing.
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);

  start("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/clip.mp4");
  // Returning false means nothing at all was posted during the 0.5 s.
  EXPECT_FALSE(fnd::RunLoop::main().runUntil([&] { return !log.posts().empty(); }, 0.5s));
  EXPECT_EQ(player.playbackState(), kPlaybackStatePreparing);
  // stop() must return while the open is still blocked, and nothing may be posted afterwards.
  player.stop();
  EXPECT_EQ(player.playbackState(), kPlaybackStateStopped);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(log.posts().empty());
  ::close(fd);
}

TEST_F(FFmpegVideoPlayerTest, TextSubtitlesAreDrawnIntoTheFrameAtTheirTime) {
  std::string subtitles = (folder / "lesson.ass").string();
  // The event runs from 1.00 s to 2.00 s with bottom-centre alignment (2), so its text lies in the
  // lower half that redPixels scans.
  std::ofstream(subtitles) << "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n"
                              "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                              "OutlineColour, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                              "Style: Default,Noto Sans CJK SC,40,&H000000FF,&H000000FF,1,0,0,2,10"
                              "\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n"
                              "Dialogue: 0,0:00:01.00,0:00:02.00,Default,第一课\n";
  std::string movie = (folder / "lesson.mkv").string();
  // -c copy keeps the clip's streams, and the subtitle file is muxed as an ASS stream into
  // Matroska.
  playerTestFfmpeg("-i " + makeClip() + " -i " + subtitles + " -map 0 -map 1 -c copy -c:s ass " +
                   movie);
  start(fileURL(movie));
  ASSERT_TRUE(log.waitFor(kPreparedNotification));
  player.pause();
  // The numbered frames have neutral chroma (cb = cr = 128), so they never give red pixels. Any
  // count must come from the drawn subtitle.
  auto redPixels = [&] {
    int count = 0;
    auto frame = shownFrame();
    for (int y = 120; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        gfx::Color c = frame->pixelColor(x, y);
        count += c.r > 0.8 && c.g < 0.3 && c.b < 0.3;
      }
    }
    return count;
  };
  player.seekTo(0.4);
  ASSERT_TRUE(log.waitFor(kSeekCompletedNotification, 1));
  fnd::RunLoop::main().runUntilIdle();
  // At 0.4 s the event has not started, so nothing is drawn.
  EXPECT_EQ(redPixels(), 0);
  player.seekTo(1.2);
  ASSERT_TRUE(log.waitFor(kSeekCompletedNotification, 2));
  fnd::RunLoop::main().runUntilIdle();
  // Three 40-pixel glyphs in the lower half.
  EXPECT_GT(redPixels(), 300);
}

TEST_F(FFmpegVideoPlayerTest, ANewContentStringStopsThePlaybackFirst) {
  std::string clip = makeClip();
  start(fileURL(clip));
  ASSERT_TRUE(log.waitFor(kPreparedNotification));
  player.setContentString(fileURL(clip));
  // Setting content while playing stops synchronously: Stopped and time 0 before returning.
  EXPECT_EQ(player.playbackState(), kPlaybackStateStopped);
  EXPECT_EQ(player.currentTime(), 0);
  std::size_t posted = log.posts().size();
  EXPECT_FALSE(fnd::RunLoop::main().runUntil([&] { return log.posts().size() > posted; }, 0.6s));
  // Autoplay is still on, so a second prepare is enough to play again.
  player.prepareToPlay();
  ASSERT_TRUE(log.waitFor(kPreparedNotification, 2));
}

TEST_F(FFmpegVideoPlayerTest, OnlyAudioOrOnlyVideoPlaysToTheEnd) {
  std::string audio = (folder / "audio.m4a").string();
  std::string video = (folder / "video.mp4").string();
  // Each input has only one stream. Both must still end with Prepared then Completed.
  playerTestFfmpeg("-f lavfi -i \"" + std::string(kSine) + "\" -c:a aac " + audio);
  playerTestFfmpeg("-f lavfi -i \"" + std::string(kNumberedFrames) + "\" -c:v mpeg4 " + video);
  for (const auto& path : {audio, video}) {
    SCOPED_TRACE(path);
    PlayerPostLog each(player);
    start(fileURL(path));
    ASSERT_TRUE(each.waitFor(kPlaybackCompletedNotification));
    EXPECT_EQ(each.namesWithout(kCurrentPositionNotification),
              (std::vector<std::string>{kPreparedNotification, kPlaybackCompletedNotification}));
    player.stop();
  }
}

TEST_F(FFmpegVideoPlayerTest, AnHlsPlaylistOverHttpPlaysToTheEnd) {
  fs::create_directory(folder / "hls");
  // -g 25 puts a keyframe every second, so -hls_time 1 can cut segments of about one second. The
  // VOD playlist type marks the list as complete.
  playerTestFfmpeg("-f lavfi -i \"" + std::string(kNumberedFrames) + "\" -f lavfi -i \"" + kSine +
                   "\" -c:v libx264 -g 25 -c:a aac -shortest -f hls -hls_time 1 "
                   "-hls_playlist_type vod " + (folder / "hls" / "index.m3u8").string());
  fnd::Settings networkOnly;
  // Default Settings; the playlist and its segments are reached only over HTTP, through their
  // relative names.
  fnd::Settings::override(networkOnly);
  net::LocalTestServer server;
  server.server().set_mount_point("/hls", (folder / "hls").string());
  server.start();
  start(server.url("/hls/index.m3u8"));
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  EXPECT_EQ(log.namesWithout(kCurrentPositionNotification),
            (std::vector<std::string>{kPreparedNotification, kPlaybackCompletedNotification}));
}

TEST_F(FFmpegVideoPlayerTest, APlaylistOverHttpCannotNameALocalFileEvenWhereFilesMayPlay) {
  fs::create_directory(folder / "hls");
  playerTestFfmpeg("-f lavfi -i \"" + std::string(kNumberedFrames) + "\" -f lavfi -i \"" + kSine +
                   "\" -c:v libx264 -g 25 -c:a aac -shortest -f hls -hls_time 1 "
                   "-hls_playlist_type vod " + (folder / "hls" / "index.m3u8").string());
  // The same playlist, its segments named as files of this machine.
  std::string playlist;
  {
    std::ifstream in(folder / "hls" / "index.m3u8");
    for (std::string line; std::getline(in, line);) {
      // Lines that are neither empty nor tags name segments. Each one becomes a "file:" URL of the
      // segment on disk.
      if (!line.empty() && line[0] != '#') line = fileURL((folder / "hls" / line).string());
      playlist += line + "\n";
    }
  }
  // Ensures the rewrite happened, so the test really checks a playlist that names local files.
  ASSERT_NE(playlist.find("file:"), std::string::npos);
  net::LocalTestServer server;
  server.server().Get("/index.m3u8", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(playlist, "application/vnd.apple.mpegurl");
  });
  server.start();
  start(server.url("/index.m3u8"));
  // Waits for either outcome, so a wrongful completion fails the checks below instead of timing
  // out.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return log.count(kErrorNotification) + log.count(kPlaybackCompletedNotification) > 0; }, 20s));
  // For a network input the whitelist is http, https, tls, tcp and crypto. openNested applies it
  // to every segment open, so the fixture's local-file setting does not reach the segments.
  EXPECT_EQ(log.count(kErrorNotification), 1);
  EXPECT_EQ(log.count(kPreparedNotification), 0);
  EXPECT_EQ(log.count(kPlaybackCompletedNotification), 0);
}

TEST_F(FFmpegVideoPlayerTest, WithoutAnAudioDevicePlaysSilently) {
  // Overwrites the SDL audio driver variable for the rest of the process with a name no driver
  // has.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  start(fileURL(makeClip()));
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  EXPECT_EQ(log.namesWithout(kCurrentPositionNotification),
            (std::vector<std::string>{kPreparedNotification, kPlaybackCompletedNotification}));
}

// The audio device is opened once for a process, with the driver set then: this case sets
// its own, and begins a process of its own.
class FFmpegVideoPlayerFreshProcessTest : public FFmpegVideoPlayerTest {};

TEST_F(FFmpegVideoPlayerFreshProcessTest, TheSoundReachesTheDevice) {
  std::string sink = (folder / "sound.raw").string();
  // SDL's disk driver writes the mixed sound to the file named by SDL_DISKAUDIOFILE.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", sink.c_str(), 1);
  // The disk device writes at the pace of real sound: without a delay it writes as fast as
  // the disk takes it, and the device, kept open for the process, went on writing silence
  // after the clip until a loaded run had filled gigabytes.
  unsetenv("SDL_DISKAUDIODELAY");
  start(fileURL(makeClip()));
  ASSERT_TRUE(log.waitFor(kPlaybackCompletedNotification));
  player.stop();
  // Two seconds of 16-bit stereo at 48 kHz is under 400 KB; the device may have written
  // silence since.
  std::ifstream in(sink, std::ios::binary);
  // Reads at most 4 MiB, well beyond the clip's sound, so silence written later cannot grow the
  // read without bound.
  std::vector<char> bytes(4 << 20);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  int loud = 0;
  // Samples are read as little-endian signed 16-bit. A trailing odd byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
    loud += std::abs(sample) > 1000;
  }
  // A 440 Hz sine is loud most of the time.
  EXPECT_GT(loud, 20000);
}

}  // namespace
}  // namespace videoplayer
