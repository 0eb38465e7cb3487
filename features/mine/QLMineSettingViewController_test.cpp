/*
 * Drives the settings screen end to end on a fixture that provides a fake transport, a fake clock,
 * a window and a navigation stack. Taps go through TouchDriver, requests are answered by hand, and
 * assertions read cells, tips, analytics records, caches and stores. The helpers chain together:
 * settingChooseSource taps the avatar row and then a sheet item; settingPick adds a picked
 * picture; settingRespond answers one exchange and drains the main run loop; settingPaths turns
 * later requests into "METHOD /path". Most tests loop over cases on one screen, so each case ends
 * by moving the clock on and clearing leftovers.
 */
#include "features/mine/QLMineSettingViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUploadService.h"
#include "core/services/QLUserService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/mine/QLAboutViewController.h"
#include "features/mine/QLModifyPasswordVC.h"
#include "features/mine/QLSettingCell.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/AtomicFile.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "fnd/SecureStore.h"
#include "fnd/Settings.h"
#include "fnd/UserDefaults.h"
#include "gfx/Image.h"
#include "kit/CircleHeadView.h"
#include "kit/QLActionSheet.h"
#include "kit/QLActionSheetCell.h"
#include "kit/QLLine.h"
#include "net/NetError.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "webimage/ImageCache.h"

namespace {

using namespace std::chrono_literals;
using fnd::Json;

// The upload URL is forced into the settings, so the upload's requests can be recognised by this
// prefix.
constexpr const char* kSettingUploadEndpoint = "http://storage.test/up";

class QLMineSettingViewControllerTest : public ProfileScreenTestFixture<QLMineSettingViewController> {
 protected:
  void SetUp() override {
    fnd::Settings settings = fnd::Settings::shared();
    settings.uploadURL = kSettingUploadEndpoint;
    // The override happens before the fixture's SetUp, so the screen it builds already sees this
    // upload URL.
    fnd::Settings::override(settings);
    ProfileScreenTestFixture::SetUp();
    QLUploadService::setTransport(transport_);
    // Deletes any stored upload token, so a test requests a fresh token unless it stores its own
    // first.
    std::filesystem::remove(QLUploadService::getUploadAddress(kQLUploadTypeAvatar));
    // headChanges counts calls to the screen's change block, which runs only after a stored
    // avatar.
    page_->setUserHeadImageChangeBlock([this] { ++headChanges; });
  }
  void TearDown() override {
    // Cancels any upload still running, so it cannot answer into the next test.
    QLUploadService::sharedInstance().cancelUpload();
    QLUploadService::setTransport(nullptr);
    // Resets camera availability to its empty default, under which the camera source is reported
    // as missing.
    ui::ImagePickerController::setCameraForTesting({});
    ProfileScreenTestFixture::TearDown();
  }

  // The arguments come in section-then-row order, while forRow takes row first.
  std::shared_ptr<QLSettingCell> settingCell(std::size_t section, std::size_t row) {
    return std::dynamic_pointer_cast<QLSettingCell>(
        page_->settingTableView()->cellForRow(ui::IndexPath::forRow(row, section)));
  }
  std::vector<std::string> settingEvents() {
    std::vector<std::string> ids;
    // Collects the ids of every analytics record so far; tests compare its size before and after
    // an action.
    for (const auto& record : analytics::AnalyticsClient::shared().records()) ids.push_back(record.id);
    return ids;
  }
  std::shared_ptr<QLActionSheet> settingSheet() {
    return descendantOrSelfWithClass<QLActionSheet>(*window_);
  }
  void settingChooseSource(std::size_t row) {
    // Taps the avatar row; the one-second advance lets the sheet appear before it is looked up.
    ui::TouchDriver::tap(*settingCell(0, 0));
    clock_.advance(1s);
    auto sheet = settingSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->titleLabel()->text(), "选择更换头像方式");
    // Sheet rows follow the order the items were added: 0 is the library, 1 the camera, 2 cancel.
    auto cell = std::static_pointer_cast<QLActionSheetCell>(
        sheet->selectionTableView()->cellForRow(ui::IndexPath::forRow(row, 0)));
    ui::TouchDriver::tap(*cell->itemButton());
    clock_.advance(1s);
  }
  std::shared_ptr<ui::ImagePickerController> settingPicker() {
    return std::dynamic_pointer_cast<ui::ImagePickerController>(page_->presentedViewController());
  }
  // Picks a picture of the given pixels in the photo library's picker.
  void settingPick(int w, int h) {
    settingChooseSource(0);
    auto picker = settingPicker();
    ASSERT_TRUE(picker);
    // Hands the picker a solid-colour image of w×h, as if the user had chosen it.
    picker->pick(gfx::Image::filled(w, h, 1, gfx::Color::rgb(200, 40, 40)), "");
    clock_.advance(1s);
  }
  void settingStoreToken(double expiry) {
    // Stores a token with a far-off expiry, so the upload skips the token request.
    ASSERT_FALSE(fnd::writeFileAtomically(
        QLUploadService::getUploadAddress(kQLUploadTypeAvatar),
        Json{{"token", "kept"}, {"domainName", "http://files.test"}, {"expiredTimeStamp", expiry}}.dump()));
  }
  static std::string settingFormKey(const net::FakeTransport::Exchange& exchange) {
    std::smatch match;
    // Captures the multipart form's "key" field. The fake storage echoes it back, and the avatar
    // address is the stored domain plus this key.
    const std::regex field("name=\"key\"\r\n\r\n([^\r]*)\r\n");
    // Returns "(none)" when the body has no key field, so a mismatch shows up in the failure
    // message.
    return std::regex_search(exchange.body(), match, field) ? match[1].str() : "(none)";
  }
  // Waits until the last request sent goes to `url` (its path for the API).
  void settingWaitForRequestTo(const std::string& url) {
    ASSERT_TRUE(waitFor([&] { return sent() > 0 && last().url().find(url) != std::string::npos; })) << url;
  }
  void settingRespond(net::FakeTransport::Exchange& exchange, int status, const std::string& body) {
    exchange.respond(status, "application/json", body);
    ASSERT_TRUE(waitFor([&] { return exchange.isAnswered(); }));
    // Drains the main run loop, so the callbacks queued by the answer have run before the test
    // goes on.
    fnd::RunLoop::main().runUntilIdle();
  }
  // "METHOD /path" of each request sent from the `from`th on.
  std::vector<std::string> settingPaths(std::size_t from) const {
    std::vector<std::string> paths;
    const auto& exchanges = transport_->exchanges();
    for (std::size_t i = from; i < exchanges.size(); ++i) {
      const auto& e = exchanges[i];
      const std::string url = e->url();
      // The path starts at the first slash after "//" and ends before any "?". Without a "?", find
      // returns npos and substr keeps the rest. A URL with path /a/b?t=1 gives "GET /a/b".
      const auto path = url.find("/", url.find("//") + 2);
      paths.push_back(e->method() + " " + url.substr(path, url.find('?') - path));
    }
    return paths;
  }

  // A fresh screen for her (id "100"), with a picture picked and its upload on its way.
  std::unique_ptr<qltest::SignedInUser> settingPickAsHer() {
    // The fixture pushes a new screen for this sign-in, so the block has to be set again on it and
    // the count restarted.
    auto her = pushAnewFor("li-token", "100");
    page_->setUserHeadImageChangeBlock([this] { ++headChanges; });
    headChanges = 0;
    settingStoreToken(4102444800);
    settingPick(100, 100);
    settingWaitForRequestTo(kSettingUploadEndpoint);
    return her;
  }

  int headChanges = 0;
};

TEST_F(QLMineSettingViewControllerTest, FourRowsInThreeGroupsAndTheSignOutButton) {
  EXPECT_EQ(page_->title(), "设置");
  struct Row {
    std::size_t section, row;
    const char* title;
    long type;
    double height;
    bool topLine, fullBottomLine;
    ui::TableViewCellSelectionStyle selection;
  };
  // Each line gives a row's expected type, height and line flags. Only the mobile row keeps the
  // inset bottom line and cannot be selected.
  const Row rows[] = {
      {0, 0, "更换头像", QLSettingCell::kCellTypeHead, 78, true, true, ui::TableViewCellSelectionStyle::Default},
      {1, 0, "手机号", QLSettingCell::kCellTypeContent, 49, true, false, ui::TableViewCellSelectionStyle::None},
      {1, 1, "修改密码", QLSettingCell::kCellTypeArrow, 49, false, true, ui::TableViewCellSelectionStyle::Default},
      {2, 0, "关于", QLSettingCell::kCellTypeArrow, 49, true, true, ui::TableViewCellSelectionStyle::Default},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    auto cell = settingCell(r.section, r.row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLab()->text(), r.title);
    EXPECT_EQ(cell->cellType(), r.type);
    EXPECT_EQ(cell->frame().size.height, r.height);
    EXPECT_EQ(cell->seperateLine()->isHidden(), !r.topLine);
    EXPECT_EQ(cell->seperateBottomLine()->isHidden(), !r.fullBottomLine);
    // The inset bottom line and the full bottom line are never shown together.
    EXPECT_EQ(cell->bottomLine()->isHidden(), r.fullBottomLine);
    EXPECT_EQ(cell->selectionStyle(), r.selection);
    EXPECT_EQ(cell->headImageView()->isHidden(), r.type != QLSettingCell::kCellTypeHead);
    EXPECT_EQ(cell->contentLab()->isHidden(), r.type != QLSettingCell::kCellTypeContent);
    EXPECT_EQ(cell->arrowImageView()->isHidden(), r.type != QLSettingCell::kCellTypeArrow);
  }
  // On a 375-pt row: the avatar's right edge 15 in, centred in 78; the inset line from 10.
  EXPECT_EQ(settingCell(0, 0)->headImageView()->frame(), (gfx::Rect{300, 9, 60, 60}));
  // The inset line runs from x 10 with width 375 − 10 = 365, at y 49 − 0.5 = 48.5.
  EXPECT_EQ(settingCell(1, 0)->bottomLine()->frame(), (gfx::Rect{10, 48.5, 365, 0.5}));
  // A 7×12 arrow with its right edge at 375 − 15 = 360 has x 353, and (49 − 12) / 2 = 18.5 centres
  // it.
  EXPECT_EQ(settingCell(1, 1)->arrowImageView()->frame(), (gfx::Rect{353, 18.5, 7, 12}));
  // The mobile is changed in the user service; only a reload shows it, because cellForRow reads
  // the user on each call.
  QLUser withMobile = *QLUserService::sharedUserService().user();
  withMobile.setMobile("13812345678");
  EXPECT_TRUE(QLUserService::sharedUserService().updateCurrentUserWithUser(withMobile));
  page_->settingTableView()->reloadData();
  EXPECT_EQ(settingCell(1, 0)->contentLab()->text(), "13812345678");
  EXPECT_EQ(page_->quitButton()->currentTitle(), "退出当前的账号");
  EXPECT_EQ(page_->quitButton()->frame().size, (gfx::Size{375, 48}));
}

TEST_F(QLMineSettingViewControllerTest, RowTapsOpenTheirScreensAndCountAfterwards) {
  // The mobile row has no action, so it must neither push a screen nor add an event.
  const auto before = settingEvents().size();
  ui::TouchDriver::tap(*settingCell(1, 0));
  clock_.advance(1s);
  EXPECT_EQ(navigation_->topViewController(), page_);
  EXPECT_EQ(settingEvents().size(), before);

  ui::TouchDriver::tap(*settingCell(1, 1));
  clock_.advance(1s);
  EXPECT_TRUE(std::dynamic_pointer_cast<QLModifyPasswordVC>(navigation_->topViewController()));
  // The recorded id of the password-change event.
  EXPECT_EQ(settingEvents().back(), "me_setting_change_pwd");
  // Pops without animation to return to the settings screen for the next tap.
  navigation_->popViewController(false);

  ui::TouchDriver::tap(*settingCell(2, 0));
  clock_.advance(1s);
  EXPECT_TRUE(std::dynamic_pointer_cast<QLAboutViewController>(navigation_->topViewController()));
  EXPECT_EQ(settingEvents().back(), "me_setting_about");
}

TEST_F(QLMineSettingViewControllerTest, PickedPicturesAreScaledIntoA150PointBox) {
  struct Case {
    int w, h;
    gfx::Size scaled;
  };
  // The picker's editing keeps the centre square, so only square pictures reach the screen
  // from it; the oblong case goes to the delegate directly.
  const Case cases[] = {{640, 640, {150, 150}}, {600, 400, {150, 100}}, {100, 100, {150, 150}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui::ImagePickerResult result;
    result.editedImage = gfx::Image::filled(c.w, c.h, 1, gfx::Color::rgb(200, 40, 40));
    auto picker = std::make_shared<ui::ImagePickerController>();
    // Calls the delegate directly with a bare picker, bypassing the sheet and the editing step.
    page_->didFinishPicking(*picker, result);
    // 640×640 shrinks to 150×150, 600×400 scales by 0.25 to 150×100, and 100×100 grows by 1.5 to
    // 150×150.
    EXPECT_EQ(settingCell(0, 0)->headImageView()->image()->size(), c.scaled);
  }
}

TEST_F(QLMineSettingViewControllerTest, CancellingTheSheetOrThePickerChangesNothing) {
  const auto eventsBefore = settingEvents().size();
  // Sheet row 2 is cancel: the sheet closes and no picker opens, but the row tap's event has
  // already been counted.
  settingChooseSource(2);
  EXPECT_FALSE(settingSheet());
  EXPECT_FALSE(page_->presentedViewController());
  EXPECT_EQ(settingEvents().size(), eventsBefore + 1);
  EXPECT_EQ(settingEvents().back(), "me_setting_change_head");

  settingChooseSource(0);
  auto picker = settingPicker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_TRUE(picker->allowsEditing());
  // Cancelling the picker goes through didCancel, which only dismisses it.
  picker->cancel();
  clock_.advance(1s);
  EXPECT_FALSE(page_->presentedViewController());
  // Neither an upload nor a token request was sent.
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(headChanges, 0);
}

TEST_F(QLMineSettingViewControllerTest, AMissingCameraIsSaidAndNothingOpens) {
  // The camera is unavailable under the default test setup, so choosing it must only raise the
  // alert.
  settingChooseSource(1);
  EXPECT_FALSE(page_->presentedViewController());
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "提示");
  EXPECT_EQ(alerts[0]->message(), "该设备没有摄像头");
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
  // Dismisses the alert so it does not stay visible into later checks.
  ui::TouchDriver::tap(*alerts[0]->buttonAtIndex(0));
  clock_.advance(1s);
}

TEST_F(QLMineSettingViewControllerTest, ANewAvatarIsUploadedRegisteredAndCachedUnderItsAddress) {
  struct Case {
    const char* name;
    bool validToken;
  };
  // Covers both ways the upload gets a token: fetched first, or read from the stored file.
  for (const Case c : {Case{"token requested", false}, Case{"stored token", true}}) {
    SCOPED_TRACE(c.name);
    const std::size_t before = sent();
    headChanges = 0;
    if (c.validToken) settingStoreToken(4102444800);  // 2100
    else std::filesystem::remove(QLUploadService::getUploadAddress(kQLUploadTypeAvatar));

    settingPick(640, 640);
    EXPECT_FALSE(page_->presentedViewController());
    EXPECT_EQ(settingCell(0, 0)->headImageView()->image()->size(), (gfx::Size{150, 150}));
    if (!c.validToken) {
      // Without a stored token, the token request is the only one sent; the upload waits for its
      // answer.
      ASSERT_EQ(settingPaths(before), (std::vector<std::string>{"GET /parent/user/get-qiniu-token"}));
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200,
                                             R"({"code":99999,"data":{"token":"fresh","domainName":"http://files.test","expiredTimeStamp":4102444800}})"));
    }
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    const std::string key = settingFormKey(last());
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", key}}.dump()));
    // The avatar address is the token's domain plus the form key the storage answered with.
    const std::string address = "http://files.test/" + key;
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
    ASSERT_EQ(last().method(), "POST");
    EXPECT_EQ(Json::parse(last().body()).value("headphoto", ""), address);
    // Cached already: the mine tab's details may bring the address before this reply does.
    EXPECT_TRUE(webimage::ImageCache::shared().imageFromMemoryCache(address));
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200,
                                           Json{{"code", 99999}, {"data", {{"userId", "7"}, {"token", "c0ffee"}, {"headPhoto", address}}}}.dump()));
    ASSERT_TRUE(waitFor([&] { return headChanges == 1; }));
    EXPECT_EQ(shownTip(), "头像更新成功");
    EXPECT_EQ(QLUserService::sharedUserService().user()->avatar(), address);
    auto cached = webimage::ImageCache::shared().imageFromMemoryCache(address);
    ASSERT_TRUE(cached);
    // The cached image is the scaled 150×150 picture, not the 640×640 one that was picked.
    EXPECT_EQ(cached->size(), (gfx::Size{150, 150}));
    EXPECT_EQ(headChanges, 1);
    // Moves the clock on so the success tip is gone before the next case.
    clock_.advance(3s);
  }
}

TEST_F(QLMineSettingViewControllerTest, AFailedUploadOrRequestSaysSoAndShowsTheStoredAvatarAgain) {
  struct Case {
    const char* name;
    bool uploadFails;
  };
  for (const Case c : {Case{"upload", true}, Case{"request", false}}) {
    SCOPED_TRACE(c.name);
    settingStoreToken(4102444800);
    const auto avatarBefore = QLUserService::sharedUserService().user()->avatar();
    settingPick(100, 100);
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    if (c.uploadFails) {
      // A 500 answer leaves the upload without an address, so no modify-info request follows.
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 500, "{}"));
    } else {
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
      ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
      ASSERT_EQ(last().method(), "POST");
      // A 200 reply with a non-success code fails the registration.
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, R"({"code":20100,"msg":"不行"})"));
    }
    ASSERT_TRUE(waitFor([&] { return shownTip() == "头像更新失败"; }));
    EXPECT_EQ(QLUserService::sharedUserService().user()->avatar(), avatarBefore);
    // After the reload, the row falls back to the stored avatar, here the bundled default head.
    EXPECT_EQ(settingCell(0, 0)->headImageView()->image(), SimImageCache::imageNamed("default_student_head", true));
    // The change block never runs on failure.
    EXPECT_EQ(headChanges, 0);
    clock_.advance(3s);
  }
}

// 李静 picks a new avatar and signs out before it is stored: while the picture is on its way,
// or once the change that follows it is. 张伟 signs in before the outstanding answer comes, or
// nobody does. Her picture must not become his avatar, and nobody hears of hers.
TEST_F(QLMineSettingViewControllerTest, AnAvatarChangeOutlivingHerSignInIsNeitherSentOnNorShown) {
  struct Case {
    const char* name;
    bool changeOnItsWay;  // else the upload is still running at the sign-out
    bool zhangWeiSignsIn;
  };
  const Case cases[] = {
      {"upload running, 张伟 signs in", false, true},
      {"upload running, nobody signs in", false, false},
      {"change on its way, 张伟 signs in", true, true},
      {"change on its way, nobody signs in", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qltest::SignedInUser liJing("li-token");
    settingStoreToken(4102444800);  // 2100
    headChanges = 0;
    const std::size_t before = sent();
    settingPick(100, 100);
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    // The upload exchange is kept; it may be answered only after the sign-out.
    auto upload = transport_->exchanges().back();
    const std::string address = "http://files.test/" + settingFormKey(*upload);
    if (c.changeOnItsWay) {
      ASSERT_NO_FATAL_FAILURE(settingRespond(*upload, 200, Json{{"key", settingFormKey(*upload)}}.dump()));
      ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
    }
    // Only a change sent before the sign-out may ever appear; none may be sent after it.
    const std::size_t changesSentBySignOut = c.changeOnItsWay ? 1 : 0;

    ui::TouchDriver::tap(*page_->quitButton());
    clock_.advance(1s);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    // Index 1 is 确认, which signs her out.
    ui::TouchDriver::tap(*ui::AlertView::visibleAlerts()[0]->buttonAtIndex(1));
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/logout"));
    // The logout is answered as a success; the device has already dropped her by then.
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, R"({"code":99999,"data":{}})"));
    ASSERT_TRUE(waitFor([] { return !QLUserService::sharedUserService().userAvailable(); }));
    clock_.advance(1s);

    // Another parent who may sign in before the outstanding answers arrive.
    auto zhangWei = QLBaseModel::modelWithJson<QLUser>({{"userID", "200"},
                                                        {"userName", "张伟"},
                                                        {"mobile", "13712345678"},
                                                        {"headPhoto", "http://files.test/zhangwei.jpg"},
                                                        {"token", "zw-token"}});
    if (c.zhangWeiSignsIn) ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(zhangWei));

    // The outstanding answers come, each as the server would give it: a change sent with
    // 张伟's token changes his avatar, one sent with none meets the expired sign-in. Their
    // background work runs when the test says, so each has wholly landed before the next.
    {
      // Background work queued on the global queue runs only at runAll, so each answer lands
      // completely before the next.
      fnd::testing::StepExecutor background(fnd::globalQueue());
      const auto answer = [&](net::FakeTransport::Exchange& exchange, const std::string& body) {
        exchange.respond(200, "application/json", body);
        background.runAll();
        fnd::RunLoop::main().runUntilIdle();
      };
      // An upload still open is answered anyway; the sign-out cancelled it, so its result must go
      // nowhere.
      if (!upload->isAnswered()) answer(*upload, Json{{"key", settingFormKey(*upload)}}.dump());
      for (std::size_t i = before; i < sent(); ++i) {
        auto exchange = transport_->exchanges()[i];
        if (exchange->isAnswered() || exchange->url().find("/parent/user/modify-info") == std::string::npos) continue;
        // A request is treated as hers when her token appears in its URL.
        const bool hers = exchange->url().find("li-token") != std::string::npos;
        const Json changed{{"userID", hers ? "100" : "200"}, {"headPhoto", address}};
        // Hers, or any request while the other parent is signed in, succeeds; otherwise the answer
        // is the expired-sign-in code.
        answer(*exchange, hers || c.zhangWeiSignsIn ? Json{{"code", 99999}, {"data", changed}}.dump()
                                                    : R"({"code":20003,"msg":"登录信息已失效"})");
      }
    }
    clock_.advance(1s);

    std::size_t changesSent = 0;
    for (const auto& path : settingPaths(before)) changesSent += path == "POST /parent/user/modify-info";
    // The count must equal one if her change was already sent, and zero otherwise.
    EXPECT_EQ(changesSent, changesSentBySignOut);
    if (!c.changeOnItsWay) EXPECT_TRUE(upload->isCancelled());
    EXPECT_EQ(shownTip(), "");
    // Even an expired-sign-in answer must not raise the relogin alert for a sign-in that already
    // ended.
    EXPECT_FALSE(QLRiskControlManager::shareManager().reloginAlert());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    // Nothing stays cached under her picture's address after the sign-out.
    EXPECT_FALSE(webimage::ImageCache::shared().imageFromMemoryCache(address));
    EXPECT_EQ(headChanges, 0);
    auto now = QLUserService::sharedUserService().user();
    if (c.zhangWeiSignsIn) {
      ASSERT_TRUE(now);
      EXPECT_EQ(now->userID(), "200");
      // His avatar stays the one from his own sign-in, not her picture.
      EXPECT_EQ(now->avatar(), "http://files.test/zhangwei.jpg");
      EXPECT_EQ(now->token(), "zw-token");
      // Signs him out again for the next case, and expects that to succeed.
      EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
    } else {
      EXPECT_FALSE(now);
      // Another parent's sign-in: her picture waits for her own return, which is not this row's.
      qltest::SignedInUser chenXiaoyan("cxy-token", "300");
    }
    clock_.advance(3s);
  }
}

// The screen stays under an expired sign-in: a picked picture whose upload, or whose change, her
// sign-in's end cut off goes from the avatar row without a word; at her return it is back in
// the row, its change starts again and her avatar is stored.
TEST_F(QLMineSettingViewControllerTest, APictureCutOffByTheEndOfHerSignInIsStoredAtHerReturn) {
  // Asked anew each time: a sign-out empties the picture cache.
  const auto storedAvatar = [] { return SimImageCache::imageNamed("default_student_head", true); };
  for (bool changeOnItsWay : {false, true}) {
    SCOPED_TRACE(changeOnItsWay ? "change on its way, answered by the expiry" : "upload running at the expiry");
    qltest::SignedInUser her("li-token", "100");
    headChanges = 0;
    settingStoreToken(4102444800);
    settingPick(100, 100);
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    ASSERT_EQ(settingCell(0, 0)->headImageView()->image()->size(), (gfx::Size{150, 150}));
    if (changeOnItsWay) {
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
      ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
      // This code ends the sign-in as an expiry, with the registration already sent.
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, R"({"code":20003,"msg":"登录信息已失效"})"));
      ASSERT_TRUE(waitFor([] { return !QLUserService::sharedUserService().userAvailable(); }));
    } else {
      // While the upload is still running, the sign-in is ended directly as an expiry.
      ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout(QLSignInEndKind::Expired));
    }
    clock_.advance(1s);
    // The placeholder, as loaded before or after the sign-out's purge of the picture cache.
    EXPECT_EQ(settingCell(0, 0)->headImageView()->image()->size(), storedAvatar()->size());
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(headChanges, 0);

    // Requests are counted from here, so only the replay's requests are checked.
    const std::size_t before = sent();
    settingStoreToken(4102444800);
    // Her return: the same token and the same id.
    qltest::SignedInUser again("li-token", "100");
    ASSERT_EQ(settingCell(0, 0)->headImageView()->image()->size(), (gfx::Size{150, 150})) << "her picture is back";
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    const std::string address = "http://files.test/" + settingFormKey(last());
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
    // The replayed change goes out with her token.
    EXPECT_NE(last().url().find("li-token"), std::string::npos);
    EXPECT_EQ(Json::parse(last().body()).value("headphoto", ""), address);
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"code", 99999}, {"data", {{"headPhoto", address}}}}.dump()));
    ASSERT_TRUE(waitFor([&] { return headChanges == 1; }));
    EXPECT_EQ(shownTip(), "头像更新成功");
    EXPECT_EQ(QLUserService::sharedUserService().user()->avatar(), address);
    // The token was stored at 1048, so the replay sends exactly one upload and one change, with no
    // token request.
    EXPECT_EQ(settingPaths(before), (std::vector<std::string>{"POST /up", "POST /parent/user/modify-info"}));
    // Clears what the screen left behind, so the next case starts clean.
    qltest::clearScreenLeftovers();
    clock_.advance(3s);
  }
}

// A picture cut off by the end of a sign-in is changed again only at her return after an
// expiry: not at her next sign-in after a sign-out she chose, nor for an account without an id.
TEST_F(QLMineSettingViewControllerTest, APictureCutOffIsNotChangedAgainAtASignInThatIsNotHerReturn) {
  struct Case {
    const char* name;
    const char* id;
    QLSignInEndKind how;
  };
  // A sign-out she chose queues no replay; an account without an id cannot count as her return.
  const Case cases[] = {{"she after a sign-out she chose", "100", QLSignInEndKind::Chosen},
                        {"an id-less account after an id-less account's expiry", "", QLSignInEndKind::Expired}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qltest::SignedInUser her("li-token", c.id);
    settingStoreToken(4102444800);
    settingPick(100, 100);
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
    ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout(c.how));
    clock_.advance(1s);
    settingStoreToken(4102444800);
    const std::size_t before = sent();
    qltest::SignedInUser next("li-token2", c.id);
    // Her picture is not put back in the row.
    EXPECT_NE(settingCell(0, 0)->headImageView()->image()->size(), (gfx::Size{150, 150}));
    clock_.advance(1s);
    // Nothing at all is sent at that sign-in.
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(headChanges, 0);
    qltest::clearScreenLeftovers();
    clock_.advance(3s);
  }
}

// Two changes one after the other: the older change's registration is refused once the newer
// one has begun. It is no longer the screen's to report: no tip, and the row keeps the newer
// picture, whose change then goes through as usual.
TEST_F(QLMineSettingViewControllerTest, AnOlderChangesFailureAfterANewerOneBeganReportsNothing) {
  settingStoreToken(4102444800);  // 2100
  settingPick(100, 100);
  ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
  ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
  ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
  // The older change's registration, left unanswered for now.
  auto olderChange = transport_->exchanges().back();

  // The second pick starts a newer change, which becomes the current one.
  settingPick(120, 120);
  ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo(kSettingUploadEndpoint));
  auto newerUpload = transport_->exchanges().back();
  const auto newerPicture = settingCell(0, 0)->headImageView()->image();
  ASSERT_TRUE(newerPicture);
  {
    fnd::testing::StepExecutor background(fnd::globalQueue());
    // Refuses the older change once the newer one has begun.
    olderChange->respond(200, "application/json", R"({"code":20100,"msg":"不行"})");
    background.runAll();
    fnd::RunLoop::main().runUntilIdle();
  }
  clock_.advance(100ms);
  EXPECT_EQ(shownTip(), "");
  // The row keeps the newer picture, because the refusal triggered no reload.
  EXPECT_EQ(settingCell(0, 0)->headImageView()->image(), newerPicture);

  ASSERT_NO_FATAL_FAILURE(settingRespond(*newerUpload, 200, Json{{"key", settingFormKey(*newerUpload)}}.dump()));
  ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
  const std::string address = Json::parse(last().body()).value("headphoto", "");
  ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"code", 99999}, {"data", {{"headPhoto", address}}}}.dump()));
  ASSERT_TRUE(waitFor([&] { return headChanges == 1; }));
  EXPECT_EQ(shownTip(), "头像更新成功");
  EXPECT_EQ(QLUserService::sharedUserService().user()->avatar(), address);
  clock_.advance(3s);
}

// Her change is on its way when her sign-in ends, and is answered after the end, before her
// return, after it, or after another parent's sign-in. Whenever it lands, the answer decides:
// one the server took is done, and she is told so once she is back, never made a second time;
// one that had no answer is made again once she is back. Another parent hears of neither.
TEST_F(QLMineSettingViewControllerTest, AChangeCutOffByHerSignOutIsSettledByItsAnswerWheneverItLands) {
  enum class Landing { BeforeHerReturn, AfterHerReturn, AfterAnotherParent };
  struct Case {
    const char* name;
    bool taken;
    Landing landing;
    std::vector<std::string> sentAfterHerSignOut;
    const char* tip;
    int headChanges;
  };
  // A taken change tips and runs the block once, and only when she returns. A change with no
  // answer sends one new upload once she is back. With another parent, neither happens.
  const Case cases[] = {
      {"taken, before her return", true, Landing::BeforeHerReturn, {}, "头像更新成功", 1},
      {"taken, after her return", true, Landing::AfterHerReturn, {}, "头像更新成功", 1},
      {"taken, after 张伟's sign-in", true, Landing::AfterAnotherParent, {}, "", 0},
      {"no answer, before her return", false, Landing::BeforeHerReturn, {"POST /up"}, "", 0},
      {"no answer, after her return", false, Landing::AfterHerReturn, {"POST /up"}, "", 0},
      {"no answer, after 张伟's sign-in", false, Landing::AfterAnotherParent, {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto her = settingPickAsHer();
    const std::string address = "http://files.test/" + settingFormKey(last());
    ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
    ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
    auto change = transport_->exchanges().back();
    // Her sign-in ends while the change is still unanswered.
    her.reset();
    clock_.advance(1s);
    const std::size_t before = sent();
    const auto answer = [&] {
      fnd::testing::StepExecutor background(fnd::globalQueue());
      if (c.taken) {
        change->respond(200, "application/json", Json{{"code", 99999}, {"data", {{"headPhoto", address}}}}.dump());
      } else {
        // A lost connection gives the change no answer, which is the "no answer" case.
        change->fail(net::makeNetError(net::kErrorNetworkConnectionLost, change->url()));
      }
      background.runAll();
      fnd::RunLoop::main().runUntilIdle();
    };
    if (c.landing == Landing::BeforeHerReturn) {
      answer();
      clock_.advance(1s);
      EXPECT_EQ(shownTip(), "");
      EXPECT_EQ(headChanges, 0);
    }
    settingStoreToken(4102444800);
    const bool another = c.landing == Landing::AfterAnotherParent;
    // Her return keeps id 100 with a new token; the other parent has id 200.
    qltest::SignedInUser next(another ? "zw-token" : "li-token-2", another ? "200" : "100");
    if (c.landing != Landing::BeforeHerReturn) {
      clock_.advance(1s);
      // Before the answer lands, signing in must not start anything.
      EXPECT_EQ(sent(), before) << "nothing is decided before the answer";
      answer();
    }
    // Waits for the replay's upload whenever the case expects one.
    if (!c.sentAfterHerSignOut.empty()) settingWaitForRequestTo(kSettingUploadEndpoint);
    clock_.advance(100ms);
    EXPECT_EQ(settingPaths(before), c.sentAfterHerSignOut);
    EXPECT_EQ(shownTip(), c.tip);
    EXPECT_EQ(headChanges, c.headChanges);
    QLUploadService::sharedInstance().cancelUpload();
    qltest::clearScreenLeftovers();
    clock_.advance(3s);
  }
}

// She leaves 设置 while signed out (the pan still goes back): her cut-off change is not made again
// at her return, whether her sign-out stopped its upload or cut off its registration's answer,
// before her return or after it.
TEST_F(QLMineSettingViewControllerTest, ACutOffChangeIsNotMadeAgainOnceSheHasLeftTheScreen) {
  enum class Cut { Upload, AnswerBeforeHerReturn, AnswerAfterHerReturn };
  for (Cut cut : {Cut::Upload, Cut::AnswerBeforeHerReturn, Cut::AnswerAfterHerReturn}) {
    SCOPED_TRACE(static_cast<int>(cut));
    auto her = settingPickAsHer();
    std::shared_ptr<net::FakeTransport::Exchange> change;
    if (cut != Cut::Upload) {
      ASSERT_NO_FATAL_FAILURE(settingRespond(last(), 200, Json{{"key", settingFormKey(last())}}.dump()));
      ASSERT_NO_FATAL_FAILURE(settingWaitForRequestTo("/parent/user/modify-info"));
      change = transport_->exchanges().back();
    }
    her.reset();
    // Used only by the cases that have a registration in flight; the upload case never calls it.
    const auto lose = [&] {
      fnd::testing::StepExecutor background(fnd::globalQueue());
      change->fail(net::makeNetError(net::kErrorNetworkConnectionLost, change->url()));
      background.runAll();
      fnd::RunLoop::main().runUntilIdle();
    };
    if (cut == Cut::AnswerBeforeHerReturn) lose();
    // Leaving the screen while signed out means a later replay finds no navigation controller.
    navigation_->popViewController(false);
    clock_.advance(1s);
    ASSERT_NE(navigation_->topViewController(), page_);

    const std::size_t before = sent();
    settingStoreToken(4102444800);
    qltest::SignedInUser again("li-token-2", "100");
    clock_.advance(1s);
    if (cut == Cut::AnswerAfterHerReturn) lose();
    clock_.advance(1s);
    // No upload or change is sent at her return.
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(headChanges, 0);
    QLUploadService::sharedInstance().cancelUpload();
    qltest::clearScreenLeftovers();
    clock_.advance(3s);
  }
}

// Her 确认 ends her sign-in on the device at once: the stores hold nobody before the logout
// has an answer (an app ended while the server is slow starts signed out), and the logout goes
// with her token; whatever the server then answers, or if it never does, changes nothing.
TEST_F(QLMineSettingViewControllerTest, SignOutAsksFirstThenEmptiesTheStoresBeforeTheServerAnswers) {
  struct Case {
    const char* name;
    int choice;  // 0 取消, 1 确认
    std::optional<int> status;  // of the logout's answer; none: it never comes
  };
  // 取消, a success, a failed logout, and a logout that never answers.
  const Case cases[] = {{"cancelled", 0, std::nullopt},
                        {"server answers", 1, 200},
                        {"logout fails", 1, 500},
                        {"server never answers", 1, std::nullopt}};
  auto& defaults = fnd::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qltest::SignedInUser again("li-token");
    // Her token is stored at the start of each case.
    ASSERT_TRUE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
    const std::size_t before = sent();
    const auto eventsBefore = settingEvents().size();
    ui::TouchDriver::tap(*page_->quitButton());
    clock_.advance(1s);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "确认要退出吗？");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "确认");
    ui::TouchDriver::tap(*alerts[0]->buttonAtIndex(c.choice));
    if (c.choice == 0) {
      clock_.advance(1s);
      EXPECT_EQ(sent(), before);
      EXPECT_EQ(settingEvents().size(), eventsBefore);
      EXPECT_TRUE(QLUserService::sharedUserService().userAvailable());
      continue;
    }
    // Nothing answered yet.
    EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
    EXPECT_FALSE(QLUserService::sharedUserService().user());
    EXPECT_FALSE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
    // Both the user entry and the user storage entry in the defaults are gone.
    EXPECT_TRUE(defaults.object(kQLUserDefaultsKey).is_null());
    EXPECT_TRUE(defaults.object(kQLUserStorageDefaultsKey).is_null());
    EXPECT_EQ(shownTip(), "");
    ASSERT_EQ(settingEvents().size(), eventsBefore + 1);
    EXPECT_EQ(settingEvents().back(), "me_setting_logout");
    ASSERT_EQ(settingPaths(before), (std::vector<std::string>{"GET /parent/user/logout"}));
    // The logout carries her token in its query.
    EXPECT_NE(last().url().find("token=li-token"), std::string::npos) << last().url();
    // The status decides the outcome; the body is the same in every case.
    if (c.status) settingRespond(last(), *c.status, R"({"code":99999,"data":{}})");
    clock_.advance(1s);
    EXPECT_FALSE(QLUserService::sharedUserService().user());
    EXPECT_FALSE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(settingEvents().size(), eventsBefore + 1);
    // The logout is the only request; it is never retried.
    EXPECT_EQ(sent(), before + 1);
  }
}

TEST_F(QLMineSettingViewControllerTest, SignOutForgetsTheAppConfiguration) {
  auto& defaults = fnd::UserDefaults::standard();
  // A stored configuration, so configModel exists before the sign-out.
  defaults.set(kQLConfigStorageKey, Json{{"isDisplayLearningCenter", true}});
  ASSERT_TRUE(QLConfigService::sharedConfigService().configModel());
  ui::TouchDriver::tap(*page_->quitButton());
  clock_.advance(1s);
  auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  // Index 1 is 确认.
  ui::TouchDriver::tap(*alerts[0]->buttonAtIndex(1));
  // Before the server answers.
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  // The next parent starts from the default tabs, not this parent's learning park.
  EXPECT_TRUE(defaults.object(kQLConfigStorageKey).is_null());
  EXPECT_FALSE(QLConfigService::sharedConfigService().configModel());
}

}  // namespace
