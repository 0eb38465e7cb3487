#include "kit/SimCommonTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "fnd/Regex.h"
#include "kit/SimCommonData.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

TEST(SimCommonDataTest, UuidIsFortyHexDigitsKeptForTheProcess) {
  auto uuid = SimCommonData::uuid();
  EXPECT_TRUE(fnd::Regex::make("[0-9a-f]{40}")->matches(uuid)) << uuid;
  EXPECT_EQ(SimCommonData::uuid(), uuid);
}

TEST(SimCommonDataTest, StoreAddressesPerSystem) {
  ui::Screen::main().setSystemVersion("9.3");
  EXPECT_EQ(SimCommonData::updateAppHttpUrl("1183402017"), "http://itunes.apple.com/app/id1183402017");
  EXPECT_EQ(SimCommonData::updateAppUrl("1183402017"), "itms-apps://itunes.apple.com/app/id1183402017");
  EXPECT_EQ(SimCommonData::rateAppUrl("1183402017"), "itms-apps://itunes.apple.com/app/id1183402017");
}

TEST(SimCommonDataTest, OlderStoreAddressesBeforeSeven) {
  ui::Screen::main().setSystemVersion("6.1");
  EXPECT_EQ(SimCommonData::systemFloatVersion(), 6.1);
  EXPECT_NE(SimCommonData::updateAppUrl("1").find("http://"), std::string::npos);
  EXPECT_NE(SimCommonData::rateAppUrl("1").find("viewContentsUserReviews"), std::string::npos);
}

TEST(SimCommonToolTest, StatusBarStyleIsRestoredOnce) {
  auto& application = ui::Application::shared();
  SimCommonTool::restoreStatusBarStyle();  // nothing saved: nothing changes
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);

  application.setStatusBarStyle(ui::StatusBarStyle::Default);
  SimCommonTool::saveStatusBarStyle();
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::Default);
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  SimCommonTool::restoreStatusBarStyle();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST(SimCommonToolTest, SkipICloudNeedsAnExistingFile) {
  qltest::TemporaryHome home;
  fnd::LogCapture log;
  EXPECT_FALSE(SimCommonTool::skipICloud((home / "missing").string()));
  EXPECT_TRUE(log.lines().empty());
  auto file = home / "tokens";
  std::ofstream(file) << "x";
  if (!fnd::Paths::excludeFromBackup(file)) EXPECT_TRUE(SimCommonTool::skipICloud(file.string()));
}

TEST(SimCommonToolTest, RecordPermissionIsGrantedWithoutASessionToAsk) {
  std::optional<bool> granted;
  SimCommonTool::checkRecordPermission([&](bool g) { granted = g; });
  EXPECT_EQ(granted, true);
}

TEST(SimCommonToolTest, KeyboardHeightIsThatOfTheKeyboardOnScreen) {
  EXPECT_EQ(SimCommonTool::visibleKeyboardHeight(), 0);
  ui::Screen::setMain(ui::ScreenClass::iPhone6Plus);
  auto window = std::make_shared<ui::Window>();
  auto field = std::make_shared<ui::TextField>(gfx::Rect{0, 100, 200, 40});
  window->addSubview(field);
  window->makeKeyAndVisible();
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(SimCommonTool::visibleKeyboardHeight(), 226);
}

TEST(SimCommonToolTest, DatesInAFormat) {
  auto date = SimCommonTool::dateFromString("2017-03-05 08:30", "yyyy-MM-dd HH:mm");
  ASSERT_TRUE(date);
  EXPECT_EQ(SimCommonTool::stringFromDate(*date, "yyyy/MM/dd HH:mm"), "2017/03/05 08:30");
  EXPECT_EQ(SimCommonTool::dateFromString("2017-03-05", "yyyy-MM-dd HH:mm"), std::nullopt);
}

}  // namespace
