/*
 * Tests SimCommonData and SimCommonTool. The FreshProcess suite relies on the system version being
 * read first in its process, while the other tests set 9.3 and expect the modern store forms.
 * Backup-exclusion expectations depend on whether the temporary folder's file system accepts user
 * extended attributes, which the test probes directly with setxattr. The microphone test runs once
 * for a granted answer and once for a refused one, and clears leftover alerts after each case.
 */
#include "kit/SimCommonTool.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>

#include "QuillorBuildPaths.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Bundle.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "fnd/Paths.h"
#include "fnd/Regex.h"
#include "fnd/Settings.h"
#include "kit/SimCommonData.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

TEST(SimCommonDataTest, UuidIsFortyHexDigitsKeptForTheProcess) {
  auto uuid = SimCommonData::uuid();
  // 32 MD5 digits plus 8 random ones, all lower-case.
  EXPECT_TRUE(fnd::Regex::make("[0-9a-f]{40}")->matches(uuid)) << uuid;
  // Cached: a second call returns the same text.
  EXPECT_EQ(SimCommonData::uuid(), uuid);
}

TEST(SimCommonDataTest, StoreAddressesPerSystem) {
  ui::Screen::main().setSystemVersion("9.3");
  // The modern forms on the default settings host.
  EXPECT_EQ(SimCommonData::updateAppHttpUrl("1183402017"), "http://itunes.apple.com/app/id1183402017");
  EXPECT_EQ(SimCommonData::updateAppUrl("1183402017"), "itms-apps://itunes.apple.com/app/id1183402017");
  EXPECT_EQ(SimCommonData::rateAppUrl("1183402017"), "itms-apps://itunes.apple.com/app/id1183402017");
}

// The system version is read once a process: the test must read it first.
TEST(SimCommonDataFreshProcessTest, OlderStoreAddressesBeforeSeven) {
  ui::Screen::main().setSystemVersion("6.1");
  // This must be the process's first read, or the cached version would not be 6.1.
  EXPECT_EQ(SimCommonData::systemFloatVersion(), 6.1);
  // Before 7, updateAppUrl falls back to the web address with the older path.
  EXPECT_EQ(SimCommonData::updateAppUrl("1"),
            "http://itunes.apple.com/WebObjects/MZStore.woa/wa/viewSoftware?id=1");
  EXPECT_EQ(SimCommonData::rateAppUrl("1"),
            "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
            "viewContentsUserReviews?type=Purple+Software&id=1");
}

TEST(SimCommonDataTest, StoreAddressesUseTheSettingsHost) {
  ui::Screen::main().setSystemVersion("9.3");
  // A copy of the shared settings with a different host, installed by override; the addresses read
  // the host on every call.
  fnd::Settings settings = fnd::Settings::shared();
  settings.appStoreHost = "127.0.0.1:8360";
  fnd::Settings::override(settings);
  EXPECT_EQ(SimCommonData::updateAppHttpUrl("7"), "http://127.0.0.1:8360/app/id7");
  EXPECT_EQ(SimCommonData::rateAppUrl("7"), "itms-apps://127.0.0.1:8360/app/id7");
}

TEST(SimCommonToolTest, StatusBarStyleIsRestoredOnce) {
  auto& application = ui::Application::shared();
  SimCommonTool::restoreStatusBarStyle();  // nothing saved: nothing changes
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  // A restore with nothing saved leaves the current style alone.
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);

  application.setStatusBarStyle(ui::StatusBarStyle::Default);
  SimCommonTool::saveStatusBarStyle();
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::Default);
  // The saved style was used up by the last restore, so this restore changes nothing.
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

// Whether the file system under `dir` keeps user extended attributes, asked of the system
// directly rather than of the code under test.
bool keepsUserAttributes(const std::filesystem::path& dir) {
  auto probe = dir / "xattr-probe";
  std::ofstream(probe) << "x";
  // Linux-style setxattr with flags 0; success means the file system keeps user attributes.
  bool kept = setxattr(probe.c_str(), "user.quillor.probe", "1", 1, 0) == 0;
  // The probe file is removed whatever the answer was.
  std::filesystem::remove(probe);
  return kept;
}

TEST(SimCommonToolTest, SkipICloudMarksAnExistingFileOnly) {
  qltest::TemporaryHome home;
  fnd::LogCapture log;
  // On a modern system a missing file is refused quietly, without a log line.
  EXPECT_FALSE(SimCommonTool::skipICloud((home / "missing").string()));
  EXPECT_TRUE(log.lines().empty());

  auto file = home / "tokens";
  std::ofstream(file) << "x";
  // Precondition: a newly written file is not yet excluded.
  ASSERT_FALSE(fnd::Paths::isExcludedFromBackup(file));
  if (keepsUserAttributes(home.path())) {
    EXPECT_TRUE(SimCommonTool::skipICloud(file.string()));
    EXPECT_TRUE(fnd::Paths::isExcludedFromBackup(file));
    EXPECT_TRUE(log.lines().empty());
  } else {
    EXPECT_FALSE(SimCommonTool::skipICloud(file.string()));
    // The log line joins the fixed prefix, the file name and the error's description.
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "Error excluding tokens from backup cannot mark tokens excluded "
                               "from backup: Operation not supported"});
  }
}

TEST(SimCommonToolTest, SkipICloudOnOlderSystems) {
  qltest::TemporaryFolder folder;
  const std::filesystem::path& home = folder.path();
  const bool kept = keepsUserAttributes(home);
  struct Case {
    const char* system;
    bool marked;
  };
  // 5.0 is before extended attributes, so its file is never marked; 5.0.1 and 5.1 are marked only
  // where the file system keeps attributes.
  const Case cases[] = {{"5.0", false}, {"5.0.1", kept}, {"5.1", kept}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    // skipICloud reads the system version on every call, so each case can set its own.
    ui::Screen::main().setSystemVersion(c.system);
    // Each case gets its own file, so a mark from one case cannot show up in the next.
    auto file = home / (std::string("f") + c.system);
    std::ofstream(file) << "x";
    EXPECT_EQ(SimCommonTool::skipICloud(file.string()), c.marked);
    EXPECT_EQ(fnd::Paths::isExcludedFromBackup(file), c.marked);
  }
}

class SimCommonToolRecordTest : public ::testing::TestWithParam<bool /*granted*/> {
 protected:
  // A refusal's alert keeps itself shown: it would count in the next case.
  void TearDown() override { qltest::clearScreenLeftovers(); }
};

TEST_P(SimCommonToolRecordTest, AnswerArrivesOnTheMainQueueAndARefusalShowsTheAlert) {
  const bool granted = GetParam();
  // The bundle's resources supply the display name that appears in the alert text.
  fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  ui::Device::current().setRecordPermissionGranted(granted);
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();

  std::vector<bool> answers;
  SimCommonTool::checkRecordPermission([&](bool g) { answers.push_back(g); });
  // Nothing yet: the answer is posted to the main queue, and only running its loop delivers it.
  EXPECT_TRUE(answers.empty());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, std::vector<bool>{granted});

  auto alerts = ui::AlertView::visibleAlerts();
  if (granted) {
    EXPECT_TRUE(alerts.empty());
    return;
  }
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "");
  EXPECT_EQ(alerts[0]->message(), "当前麦克风不可用，请到“设置-隐私-麦克风”中，开启“Quillor家长”后重试");
  EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
  // The alert is built with an empty weak delegate, so it reports none.
  EXPECT_EQ(alerts[0]->delegate(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answer, SimCommonToolRecordTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Granted" : "Denied"; });

TEST(SimCommonToolTest, KeyboardHeightIsThatOfTheKeyboardOnScreen) {
  // Before any field takes focus there is no keyboard to measure, so the height is 0.
  EXPECT_EQ(SimCommonTool::visibleKeyboardHeight(), 0);
  ui::Screen::setMain(ui::ScreenClass::iPhone6Plus);
  auto window = std::make_shared<ui::Window>();
  auto field = std::make_shared<ui::TextField>(gfx::Rect{0, 100, 200, 40});
  window->addSubview(field);
  window->makeKeyAndVisible();
  // Focusing the field brings up the keyboard whose height is then read.
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(SimCommonTool::visibleKeyboardHeight(), 226);
}

TEST(SimCommonToolTest, DatesInAFormat) {
  auto date = SimCommonTool::dateFromString("2017-03-05 08:30", "yyyy-MM-dd HH:mm");
  ASSERT_TRUE(date);
  EXPECT_EQ(SimCommonTool::stringFromDate(*date, "yyyy/MM/dd HH:mm"), "2017/03/05 08:30");
  // Text without the time part does not fit the pattern and yields no date.
  EXPECT_EQ(SimCommonTool::dateFromString("2017-03-05", "yyyy-MM-dd HH:mm"), std::nullopt);
}

}  // namespace
