/*
 * Drives the sample app through ScriptRunner inside a real Session and checks what reaches out and
 * err, the screenshots and the app's state. It also checks what Session::start sets up: device
 * facts, settings, the photo library, the home folder and the demo server. Everything launches
 * into the shared ui::Application, so fixtures end with endSampleApp. Cases that start a session
 * of their own stand alone.
 */
#include "tools/sim/ScriptRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Paths.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/SampleApp.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/ImagePickerController.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace sim {
namespace {

// Takes the launched sample app away: the application keeps its delegate, and so its window
// on screen, for the tests after, which look at every window shown.
void endSampleApp() {
  auto& application = ui::Application::shared();
  for (const auto& window : application.windows()) window->setHidden(true);
  // Dropping the delegate also lets go of its window.
  application.setDelegate(nullptr);
}

// The sample app in a session like the simulator's: fresh home, manual clock, demo server.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  // No serverURL is given, so the session starts its own demo server. A failed start stops the
  // test in SetUp.
  void SetUp() override {
    Options options;
    options.freshHome = true;
    std::string error;
    session = Session::start(options, error);
    ASSERT_TRUE(session) << error;
    session->launch(std::make_shared<SampleAppDelegate>());
  }
  void TearDown() override { endSampleApp(); }

  bool runScript(const std::string& script) {
    std::istringstream in(script);
    // A new runner per call, but out and err keep growing across calls within one test.
    ScriptRunner runner(session->driver(), out, err);
    return runner.runScript(in, "test.sim");
  }

  std::unique_ptr<Session> session;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScriptRunnerTest, DrivesTheAppLikeAPerson) {
  // Kept in the build folder, so the screenshot stays after the run.
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  const std::string shot = (kept / "sim-script-details.png").string();
  // Trace: "Ada Lovelace" keeps its first 8 characters, "Ada Love". The 500 ms advances let each
  // screen change settle before its expect, and quit keeps the last line from being read.
  bool passed = runScript(
      "# a person uses the sample app\n"
      "expect \"Hello\"\n"
      "tap \"Your name\"\n"
      "type \"Ada Lovelace\"   # the field keeps 8 characters\n"
      "expect \"Ada Love\"\n"
      "tap \"Greet\"\n"
      "expect \"Hello, Ada Love\"\n"
      "tap \"Details\"\n"
      "advance 500ms\n"
      "expect \"Second screen\"\n"
      "screenshot " + shot + "\n"
      "back\n"
      "advance 500ms\n"
      "expect \"Hello, Ada Love\"\n"
      "quit\n"
      "expect \"never read\"\n");
  EXPECT_TRUE(passed) << err.str();
  EXPECT_EQ(err.str(), "");
  auto image = gfx::Image::decodeFile(shot, 1);
  ASSERT_TRUE(image);
  // The default device's screenshot is 750 by 1334 pixels.
  EXPECT_EQ(image->pixelWidth(), 750);
  EXPECT_EQ(image->pixelHeight(), 1334);
}

TEST_F(ScriptRunnerTest, AFailingStepStopsTheRunNamingItsLine) {
  EXPECT_FALSE(runScript(
      "expect \"Hello\"\n"
      "\n"
      "expect \"Goodbye\"\n"
      "tap \"Details\"\n"));
  // The navigation bar comes last: it is drawn over the screen's content.
  EXPECT_EQ(err.str(), "test.sim:3: expect: \"Goodbye\" is not on screen (on screen: \"Hello\", \"Your name\", "
                       "\"Greet\", \"Later\", \"Fetch\", \"Details\", \"Home\")\n");
  EXPECT_FALSE(session->driver().find("Second screen").size());
}

TEST_F(ScriptRunnerTest, BadLinesFailTheRunToo) {
  // An unknown command fails a script, though an interactive session only reports it.
  EXPECT_FALSE(runScript("tree\nswipe left\n"));
  EXPECT_EQ(err.str(), "test.sim:2: unknown command \"swipe\" (commands: tap, type, back, drag, press, advance, wait, "
                       "open, push, resign, background, activate, screenshot, tree, expect, quit)\n");
  // The first tree's output is already on out before the failing line.
  EXPECT_NE(out.str().find("Label {{20, 84}, {300, 24}} \"Hello\""), std::string::npos) << out.str();
}

TEST_F(ScriptRunnerTest, AdvanceMovesTheAppsClockExactly) {
  // Trace: Later sets its text at 2000 ms. 1950 ms is 50 short, so "Hello" still shows, and 50
  // more reach it exactly.
  EXPECT_TRUE(runScript(
      "tap \"Later\"\n"
      "advance 1950ms\n"
      "expect \"Hello\"\n"
      "advance 50ms\n"
      "expect \"Later!\"\n"))
      << err.str();
}

TEST_F(ScriptRunnerTest, PressHoldsAFingerForTheGivenTime) {
  // The view spans 100 to 200 in x and 300 to 400 in y, so a press at 150 350 hits its centre.
  auto target = std::make_shared<ui::View>(gfx::Rect{100, 300, 100, 100});
  ui::Application::shared().keyWindow()->addSubview(target);
  auto recognizer = std::make_shared<ui::LongPressGestureRecognizer>();
  std::vector<std::string> pressStates;
  recognizer->addTarget([&](ui::GestureRecognizer& r) {
    pressStates.push_back(r.state() == ui::GestureRecognizerState::Began ? "began" : "other");
  });
  target->addGestureRecognizer(recognizer);

  // The same recognizer sees both presses; only the longer one changes its state.
  EXPECT_TRUE(runScript("press 150 350 300ms\n")) << err.str();
  EXPECT_TRUE(pressStates.empty()) << "shorter than the recognizer's half second";
  EXPECT_TRUE(runScript("press 150 350 1s\n")) << err.str();
  EXPECT_EQ(pressStates, (std::vector<std::string>{"began", "other"})) << "began while held, ended on lifting";
}

TEST_F(ScriptRunnerTest, WaitLetsNetworkRepliesArrive) {
  // The demo server answers an unsigned request with an error envelope.
  EXPECT_TRUE(runScript(
      "tap \"Fetch\"\n"
      "wait 2s\n"
      "expect \"Server code\"\n"))
      << err.str();
  // The demo server exists because SetUp gave no serverURL, and the settings point at its base
  // URL.
  EXPECT_TRUE(session->demoServer());
  EXPECT_EQ(fnd::Settings::shared().serverURL, session->demoServer()->baseURL());
  EXPECT_EQ(fnd::Settings::shared().bookMallURL, session->demoServer()->baseURL());
  EXPECT_EQ(fnd::Settings::shared().questionScriptAddress(),
            session->demoServer()->baseURL() + "/resource/bundle_20160505.js");
}

TEST_F(ScriptRunnerTest, OpensDeepLinksAndDeliversPushes) {
  // The push reaches didReceiveRemoteNotification, which sets the greeting from aps.alert. The
  // unknown URL only leaves a note, so the run still passes.
  EXPECT_TRUE(runScript(
      "push {\"aps\": {\"alert\": \"New feed item\"}}\n"
      "expect \"New feed item\"\n"
      "open sample://details\n"
      "expect \"Second screen\"\n"
      "open sample://nowhere\n"))
      << err.str();
  EXPECT_EQ(out.str(), "note: the app did not handle sample://nowhere\n");
}

TEST_F(ScriptRunnerTest, MovesTheApplicationsState) {
  // A new runner per line, but the same application, so each state follows from the one before.
  const std::pair<const char*, ui::ApplicationState> cases[] = {
      {"resign", ui::ApplicationState::Inactive},   {"activate", ui::ApplicationState::Active},
      {"background", ui::ApplicationState::Background}, {"activate", ui::ApplicationState::Active},
      {"resign", ui::ApplicationState::Inactive},   {"background", ui::ApplicationState::Background},
  };
  for (const auto& [line, state] : cases) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(runScript(std::string(line) + "\n")) << err.str();
    EXPECT_EQ(ui::Application::shared().state(), state);
  }
}

TEST_F(ScriptRunnerTest, InteractiveSessionsReportFailuresAndGoOn) {
  std::istringstream in("expect \"Nope\"\ntap \"Details\"\nadvance 1s\nquit\ntap \"Home\"\n");
  ScriptRunner runner(session->driver(), out, err);
  runner.runInteractive(in, true);
  EXPECT_TRUE(err.str().starts_with("line 1: expect: \"Nope\" is not on screen")) << err.str();
  EXPECT_FALSE(session->driver().find("Second screen").empty());
  // One prompt for each of the four lines read.
  EXPECT_EQ(out.str(), "quillor-sim> quillor-sim> quillor-sim> quillor-sim> ");
}

// Each case starts a session in a process of its own.
class SessionDeviceTest
    : public ::testing::TestWithParam<std::pair<ui::ScreenClass, const char* /*hardware code*/>> {};

TEST_P(SessionDeviceTest, TheDeviceReportsTheFactsOfItsClassAndOfTheOptions) {
  Options options;
  options.freshHome = true;
  // Giving serverURL keeps the session from starting a demo server.
  options.serverURL = "http://127.0.0.1:9";
  options.device = GetParam().first;
  // An empty identifier is reported as no identifier at all, and an empty interface address as no
  // address.
  options.advertisingIdentifier = "";
  options.vendorIdentifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
  options.interfaceAddresses = {{"en0", "192.168.1.8"}, {"lo", ""}};
  std::string error;
  auto session = Session::start(options, error);
  ASSERT_TRUE(session) << error;
  auto& device = ui::Device::current();
  EXPECT_EQ(device.hardwareMachine(), GetParam().second);
  EXPECT_EQ(device.advertisingIdentifier(), std::nullopt);
  EXPECT_EQ(device.identifierForVendor(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(device.ipv4Address("en0"), "192.168.1.8");
  EXPECT_EQ(device.ipv4Address("lo"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Device, SessionDeviceTest,
                         ::testing::Values(std::pair{ui::ScreenClass::iPhone4, "iPhone4,1"},
                                           std::pair{ui::ScreenClass::iPad, "iPad4,1"}),
                         [](const auto& info) {
                           // Names must be valid identifiers, and the two cases differ by screen
                           // class.
                           return info.param.first == ui::ScreenClass::iPad ? "iPad" : "iPhone4";
                         });

class ScriptRunnerLaunchRecorder : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application&, const fnd::Json& options) override {
    launchOptions = options;
    return true;
  }
  fnd::Json launchOptions;
};

TEST(SessionTest, LaunchesWithTheLaunchPushOfTheCommandLine) {
  std::string error;
  auto options = Options::parse({"--fresh", "--server", "http://127.0.0.1:9", "--launch-push", R"({"msgType": 15})"},
                                error);
  ASSERT_TRUE(options) << error;
  auto session = Session::start(*options, error);
  ASSERT_TRUE(session) << error;
  auto recorder = std::make_shared<ScriptRunnerLaunchRecorder>();
  // launchOptions() wraps the payload under the notification key; the launch then makes the app
  // active.
  session->launch(recorder, options->launchOptions());
  EXPECT_EQ(recorder->launchOptions,
            (fnd::Json{{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"msgType", 15}}}}));
  EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::Active);
}

TEST(SessionTest, PhotosAreCopiedIntoTheDevicesPhotoLibrary) {
  qltest::TemporaryFolder pictures;
  // b.JPG is copied, so the extension check ignores case. The folder sub.jpg and notes.txt are
  // left out.
  for (const char* name : {"b.JPG", "a.png", "notes.txt"}) std::ofstream(pictures / name) << name;
  std::filesystem::create_directory(pictures / "sub.jpg");
  Options options;
  options.freshHome = true;
  options.serverURL = "http://127.0.0.1:9";
  options.photos = pictures.path();
  std::string error;
  auto session = Session::start(options, error);
  ASSERT_TRUE(session) << error;
  const auto library = session->home() / "Media/DCIM";
  EXPECT_EQ(ui::ImagePickerController::photoFolder(), library);
  std::vector<std::string> copied;
  for (const auto& entry : std::filesystem::directory_iterator(library)) {
    copied.push_back(entry.path().filename().string());
  }
  // Sorted because directory iteration order is unspecified.
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::string>{"a.png", "b.JPG"}));

  // A folder that does not exist makes start fail with the message below.
  options.photos = pictures / "missing";
  EXPECT_FALSE(Session::start(options, error));
  EXPECT_EQ(error, "--photos: " + (pictures / "missing").string() + " is not a folder");
}

TEST(SessionTest, AFreshHomeIsRemovedAtTheEnd) {
  Options options;
  options.freshHome = true;
  options.serverURL = "http://127.0.0.1:9";
  options.device = ui::ScreenClass::iPhone4;
  std::string error;
  auto session = Session::start(options, error);
  ASSERT_TRUE(session) << error;
  std::filesystem::path home = session->home();
  // The session's home becomes the process-wide home.
  EXPECT_EQ(fnd::Paths::home(), home);
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_FALSE(session->demoServer());
  EXPECT_EQ(fnd::Settings::shared().serverURL, "http://127.0.0.1:9");
  EXPECT_EQ(ui::Screen::main().screenClass(), ui::ScreenClass::iPhone4);
  EXPECT_TRUE(fnd::Clock::current().isManual());
  // Ending the session removes the fresh home.
  session.reset();
  EXPECT_FALSE(std::filesystem::exists(home));
}

// The demo server reads its data while the app launches; what it found is told after. A
// process runs one session, so each case runs as a test of its own.
struct SessionDemoDataCase {
  const char* name;
  const char* file;  // written into the data folder; none: the folder is missing
  const char* text;
  // The reason around the folder's path; both empty when the data loads.
  const char* beforeFolder;
  const char* afterFolder;
};

class SessionDemoDataTest : public ::testing::TestWithParam<SessionDemoDataCase> {
 protected:
  void TearDown() override { endSampleApp(); }
};

TEST_P(SessionDemoDataTest, TheDemoServersDataIsReportedAfterTheLaunch) {
  const auto& c = GetParam();
  qltest::TemporaryFolder data;
  std::filesystem::path folder = data.path();
  // With no file, the path points at a subfolder that does not exist.
  if (c.file) {
    std::ofstream(data / c.file) << c.text;
  } else {
    folder /= "missing";
  }
  Options options;
  options.freshHome = true;
  std::string error;
  auto session = Session::start(options, folder, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->demoServer());
  // The server's URL is in the settings before launch, while its data may still be loading.
  EXPECT_EQ(fnd::Settings::shared().serverURL, session->demoServer()->baseURL());
  session->launch(std::make_shared<SampleAppDelegate>());
  const bool loads = std::string(c.beforeFolder).empty();
  // waitForDemoServer tells whether the data loaded and otherwise fills error. Example for
  // BrokenFile: "cannot start the demo server: demo data FOLDER/account.json: not JSON".
  EXPECT_EQ(session->waitForDemoServer(error), loads);
  EXPECT_EQ(error, loads ? "" : "cannot start the demo server: " + (c.beforeFolder + folder.string()) + c.afterFolder);
}

// Good writes one valid file, BrokenFile writes cut-off JSON, and NoFolder has no folder at all.
INSTANTIATE_TEST_SUITE_P(
    Data, SessionDemoDataTest,
    ::testing::Values(
        SessionDemoDataCase{"Good", "app-config.json", R"({"isDisplayLearningCenter": true})", "", ""},
        SessionDemoDataCase{"BrokenFile", "account.json", R"({"parents": [)", "demo data ", "/account.json: not JSON"},
        SessionDemoDataCase{"NoFolder", nullptr, "", "demo data folder ", ": No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
