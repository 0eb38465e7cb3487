#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociationViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLCommentListService.h"
#include "features/feed/QLChatBoxView.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/mine/QLMineSettingViewController.h"
#include "features/study/QLClassReportViewController.h"
#include "kit/QLNavigationController.h"
#include "kit/SimAlertView.h"
#include "kit/SimOverlay.h"
#include "tests/e2e/NextParentApp.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/AppDriver.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TouchDriver.h"

namespace {

// What the first parent has open when an answer of hers is the expiry of her sign-in.
enum class HerThing {
  StudyTab,
  CommentScreen,
  LinkForm,
  PhotoBrowser,
  PhotoPicker,
  GradePicker,
  Legend,
  SignOutAlert,
  EmptyReplyAlert,
  PeriodSheet,
  AvatarSheet,
  DeleteCommentSheet,
  CommentDraft,
  FeedbackText,
};

// A message of hers that comes while the relogin alert is up: with the app in use, or opened
// from the background.
enum class HerMessage { None, InUse, InBackground };

struct Row {
  HerThing thing;
  HerMessage message = HerMessage::None;
  ui::ScreenClass device = ui::ScreenClass::iPhone6;
};

const char* nameOf(HerThing thing) {
  switch (thing) {
    case HerThing::StudyTab: return "StudyTab";
    case HerThing::CommentScreen: return "CommentScreen";
    case HerThing::LinkForm: return "LinkForm";
    case HerThing::PhotoBrowser: return "PhotoBrowser";
    case HerThing::PhotoPicker: return "PhotoPicker";
    case HerThing::GradePicker: return "GradePicker";
    case HerThing::Legend: return "Legend";
    case HerThing::SignOutAlert: return "SignOutAlert";
    case HerThing::EmptyReplyAlert: return "EmptyReplyAlert";
    case HerThing::PeriodSheet: return "PeriodSheet";
    case HerThing::AvatarSheet: return "AvatarSheet";
    case HerThing::DeleteCommentSheet: return "DeleteCommentSheet";
    case HerThing::CommentDraft: return "CommentDraft";
    case HerThing::FeedbackText: return "FeedbackText";
  }
  return "?";
}

std::string nameOf(const Row& row) {
  std::string name = nameOf(row.thing);
  if (row.message == HerMessage::InUse) name += "AndHerMessageOpened";
  if (row.message == HerMessage::InBackground) name += "AndHerMessageOpenedFromTheBackground";
  if (row.device == ui::ScreenClass::iPad) name += "OnIPad";
  return name;
}

void PrintTo(const Row& row, std::ostream* out) { *out << nameOf(row); }

constexpr const char* kExpiryLinkPath = "/parent/user/relation-student";
constexpr const char* kExpiryReloginTitle = "登录信息已失效，需重新登录";
constexpr const char* kExpiryZhangWei = "13712345678";
constexpr const char* kExpiryChenXiaoyan = "13612345678";

// Hers on her tabs, and a comment of her class's.
std::vector<std::string> expiryHerTexts() {
  std::vector<std::string> texts = qltest::kHerTexts;
  texts.push_back("谢谢老师！");
  return texts;
}
// Her draft in the comment box, her feedback's text, and her messages about 王小雨.
constexpr const char* kExpiryHerDraft = "请王老师多提醒她喝水";
constexpr const char* kExpiryHerFeedback = "希望多些口算练习";
const fnd::Json kExpiryHerBehaviourMessage = {{"msgType", 15}, {"content", "王小雨今天获得了积极发言表扬"}};
const fnd::Json kExpiryHerFeedMessage = {{"msgType", 14}, {"content", "王老师发布了王小雨班级的新动态"}};
// 张伟's, when the link form is his: the form's title and the pupil account he typed.
const std::vector<std::string> kExpiryHisFormTexts = {"张伟", "13712345678", "请关联学生账号", "13987650001"};
// Her class's photos and her avatar: addresses no parent without a child is ever shown.
const std::vector<std::string> kExpiryHerPictures = {"/resources/feed/", qltest::kHerAvatar};

// One parent has something open over (or on) her tabs when a reply of hers is the expiry of her
// sign-in: the relogin alert, 确认, the start screen with 登录 in reach, and the next parent signs
// in. Nothing of hers may be in any window's view tree, nor on any screen of his tabs, and a tap
// where her link form's button was links nothing. A message of hers while the relogin alert is up
// shows nothing and opens nothing, and no request of his carries her words.
class NextParentAfterExpiryTest : public qltest::NextParentApp, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    sim::Options options = withOnePhoto();
    options.device = GetParam().device;
    const bool formOfHis = GetParam().thing == HerThing::LinkForm;
    ASSERT_NO_FATAL_FAILURE(startSession(options, formOfHis ? Parent::Nobody : Parent::DemoParent));
    ASSERT_NO_FATAL_FAILURE(launchApp());
    ASSERT_TRUE(configurationArrived());
    if (formOfHis) {
      // The link form needs a parent with no child: 张伟 has it open, 陈晓燕 comes next.
      ASSERT_EQ(run("advance 20ms\n"), "");
      ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen(kExpiryZhangWei));
      ASSERT_EQ(run("wait 10s for \"关联学生账号\"\n"), "");
    }
  }

  DemoServer& server() { return *session_->demoServer(); }
  template <class Screen>
  std::shared_ptr<Screen> topOf(const std::shared_ptr<QLNavigationController>& stack) const {
    return std::dynamic_pointer_cast<Screen>(stack->topViewController());
  }

  // Whether a start screen is in what the root presents.
  bool startScreenShown() const {
    for (auto shown = root()->presentedViewController(); shown; shown = shown->presentedViewController()) {
      auto flow = std::dynamic_pointer_cast<ui::NavigationController>(shown);
      if (flow && !flow->viewControllers().empty() &&
          std::dynamic_pointer_cast<QLStartLoginViewController>(flow->viewControllers().front())) {
        return true;
      }
    }
    return false;
  }

  // Remembers the views now showing each text as hers; each must show.
  void rememberHerViewsShowing(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
      const auto matches = session_->driver().find(text);
      ASSERT_FALSE(matches.empty()) << "\"" << text << "\" does not show";
      for (const auto& match : matches) herViews_.push_back({match.view, text, text});
    }
  }
  void rememberHerView(const std::shared_ptr<ui::View>& view, const std::string& what) {
    ASSERT_TRUE(view) << what;
    herViews_.push_back({view, what, ""});
  }

  std::shared_ptr<QLFeedStatusViewController> feedScreen() const {
    return rootOf<QLFeedStatusViewController>(root()->classNewsNavigationController());
  }
  std::shared_ptr<QLFeedStatusCell> newestStatusCell() const {
    return std::dynamic_pointer_cast<QLFeedStatusCell>(feedScreen()->feedListView()->cellForRow({0, 0}));
  }
  void openFeed() {
    ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
    ASSERT_TRUE(waitWithTheClock([&] { return newestStatusCell() != nullptr; }));
    ASSERT_EQ(run("wait 20s for \"口算接力赛\"\n"), "");
  }
  // The newest status's comments, its two listed.
  std::shared_ptr<QLCommentListViewController> openComments() {
    openFeed();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    feedScreen()->didClickCommentButton(feedScreen()->statusService()->layoutItems()[0]->feedStatus());
    EXPECT_EQ(run("advance 1s\n"), "");
    auto comments = topOf<QLCommentListViewController>(root()->classNewsNavigationController());
    EXPECT_TRUE(comments);
    if (!comments) return nullptr;
    EXPECT_TRUE(waitWithTheClock([&] { return comments->commentListView()->numberOfRows(0) == 2; }));
    EXPECT_EQ(run("advance 1s\n"), "");
    return comments;
  }
  std::shared_ptr<QLMineSettingViewController> openSettings() {
    EXPECT_EQ(run("tap \"我的\"\nadvance 1s\n"), "");
    auto settings = std::make_shared<QLMineSettingViewController>();
    root()->mineNavigationController()->pushViewController(settings, true);
    EXPECT_EQ(run("advance 1s\nexpect \"更换头像\"\n"), "");
    return settings;
  }
  void openReport() {
    ASSERT_EQ(run("tap \"学情\"\nwait 20s for \"已学知识点\"\nadvance 2s\nexpect \"三年级\"\n"), "");
  }

  // Opens her thing and remembers what of it must go with her sign-in.
  void openHerThing(HerThing thing) {
    switch (thing) {
      case HerThing::StudyTab:
        // The tab's screen stays for whoever comes next: its texts, not its views, are hers.
        ASSERT_NO_FATAL_FAILURE(openReport());
        break;
      case HerThing::CommentScreen: {
        auto comments = openComments();
        ASSERT_TRUE(comments);
        ASSERT_NO_FATAL_FAILURE(rememberHerView(comments->view(), "her comment screen"));
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"谢谢老师！"}));
        break;
      }
      case HerThing::LinkForm: {
        ASSERT_EQ(run("tap \"关联学生账号\"\nadvance 1s\nexpect \"请关联学生账号\"\n"
                      "tap \"请输入学生手机号\"\ntype \"13987650001\"\n"
                      "tap \"请输入学生的注册密码\"\ntype \"zixuan2016\"\n"),
                  "");
        auto form = std::dynamic_pointer_cast<ui::NavigationController>(root()->presentedViewController());
        ASSERT_TRUE(form);
        auto fields = std::dynamic_pointer_cast<QLAssociationViewController>(form->topViewController());
        ASSERT_TRUE(fields);
        formButton_ = fields->associateButton();
        const gfx::Rect bounds = formButton_->bounds();
        formButtonAt_ = ui::TouchDriver::screenPoint(*formButton_, {bounds.midX(), bounds.midY()});
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"请关联学生账号", "13987650001", "关联账号"}));
        break;
      }
      case HerThing::PhotoBrowser: {
        ASSERT_NO_FATAL_FAILURE(openFeed());
        auto photo = newestStatusCell()->photoImageView();
        ASSERT_TRUE(waitWithTheClock([&] { return photo->image() != nullptr; }));
        ui::TouchDriver::tap(*photo);
        ASSERT_EQ(run("advance 1s\nexpect \"保存图片\"\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"保存图片"}));
        break;
      }
      case HerThing::PhotoPicker: {
        auto settings = openSettings();
        ASSERT_EQ(run("tap \"更换头像\"\nadvance 1s\ntap \"相册\"\nadvance 1s\n"), "");
        auto picker = settings->presentedViewController();
        ASSERT_TRUE(picker);
        ASSERT_NO_FATAL_FAILURE(rememberHerView(picker->view(), "her photo picker"));
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"相机胶卷"}));
        break;
      }
      case HerThing::GradePicker:
        ASSERT_NO_FATAL_FAILURE(openReport());
        ASSERT_EQ(run("tap \"三年级\"\nadvance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"四年级", "五年级"}));
        break;
      case HerThing::Legend:
        ASSERT_NO_FATAL_FAILURE(openReport());
        rootOf<QLClassReportViewController>(root()->studyAnalyticsNavigationController())->showTip();
        ASSERT_EQ(run("advance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"我知道了"}));
        break;
      case HerThing::SignOutAlert:
        openSettings();
        ASSERT_EQ(run("tap \"退出当前的账号\"\nadvance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"确认要退出吗？"}));
        break;
      case HerThing::EmptyReplyAlert: {
        auto comments = openComments();
        ASSERT_TRUE(comments);
        ASSERT_EQ(run("tap \"发送\"\nadvance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"回复内容不能为空哦"}));
        break;
      }
      case HerThing::PeriodSheet: {
        ASSERT_EQ(run("tap \"孩子\"\nwait 20s for \"20以内进位加法\"\n"), "");
        auto children = rootOf<QLChildActivityViewController>(root()->childActivityNavigationController());
        ui::TouchDriver::tap(*children->dateButton());
        ASSERT_EQ(run("advance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"时间周期筛选", "近30日"}));
        break;
      }
      case HerThing::AvatarSheet:
        openSettings();
        ASSERT_EQ(run("tap \"更换头像\"\nadvance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"相册", "拍照"}));
        break;
      case HerThing::CommentDraft: {
        auto comments = openComments();
        ASSERT_TRUE(comments);
        ASSERT_EQ(run(std::string("type \"") + kExpiryHerDraft + "\"\nadvance 1s\n"), "");
        ASSERT_EQ(comments->chatBoxView()->inputTextView()->text(), kExpiryHerDraft);
        ASSERT_NO_FATAL_FAILURE(rememberHerView(comments->view(), "her comment screen"));
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({kExpiryHerDraft}));
        break;
      }
      case HerThing::FeedbackText:
        ASSERT_EQ(run(std::string("tap \"我的\"\nadvance 1s\ntap \"意见反馈\"\nadvance 1s\n"
                                  "tap \"请输入你的宝贵意见\"\ntype \"") + kExpiryHerFeedback + "\"\nadvance 1s\n"),
                  "");
        ASSERT_NO_FATAL_FAILURE(rememberHerView(root()->mineNavigationController()->topViewController()->view(),
                                                "her feedback screen"));
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({kExpiryHerFeedback}));
        break;
      case HerThing::DeleteCommentSheet: {
        auto comments = openComments();
        ASSERT_TRUE(comments);
        ASSERT_EQ(run("type \"老师辛苦了\"\ntap \"发送\"\n"), "");
        ASSERT_TRUE(waitWithTheClock([&] { return comments->commentListView()->numberOfRows(0) == 3; }));
        ASSERT_EQ(run("advance 1s\ntap \"老师辛苦了\"\nadvance 1s\n"), "");
        ASSERT_NO_FATAL_FAILURE(rememberHerViewsShowing({"删除我的评论"}));
        herTexts_.push_back("老师辛苦了");
        break;
      }
    }
  }

  // A reply of hers is the expiry: her link on the form, else a request her tabs make.
  void answerHerWithTheExpiry(HerThing thing) {
    if (thing == HerThing::LinkForm) {
      server().setFault(kExpiryLinkPath, DemoFault::code(20003));
      ui::TouchDriver::tap(*formButton_);
      ASSERT_TRUE(waitWithTheClock([&] {
        return requestsTo(kExpiryLinkPath).size() == 1 && QLRiskControlManager::shareManager().reloginAlert();
      }));
      server().clearFault(kExpiryLinkPath);
    } else {
      ASSERT_NO_FATAL_FAILURE(answerWithTheExpiry());
    }
    ASSERT_EQ(run("advance 1s\n"), "");
  }

  void expectNothingOfHers(const std::set<std::string>& texts) {
    const EveryView every = lookAtEveryView();
    expectNoneShown(every.dump, std::vector<std::string>(texts.begin(), texts.end()));
    for (const auto& her : herViews_) {
      auto view = her.view.lock();
      EXPECT_FALSE(view && every.views.count(view.get())) << "her " << view->className() << " (" << her.what << ") is still there";
    }
    for (const auto& address : every.pictures) {
      for (const auto& hers : kExpiryHerPictures) EXPECT_EQ(address.find(hers), std::string::npos) << address;
    }
  }

  // The link form's button was at `formButtonAt_`: a tap there now reaches the server with no
  // link, and the parent signed in has no child, on the device or on the server.
  void expectATapWhereHerFormsButtonWasLinksNothing() {
    ui::TouchDriver::tapAt(formButtonAt_);
    // One round through the server after the tap, and no link's loading left: a link the tap
    // sent has been answered by then.
    const auto answered = sendOneRoundThroughTheServer();
    const auto loadingShown = [] {
      for (const auto& overlay : SimOverlay::shownOverlays()) {
        if (!overlay->label() || overlay->label()->text().empty()) return true;
      }
      return false;
    };
    ASSERT_TRUE(waitWithTheClock([&] { return *answered && !loadingShown(); }));
    ASSERT_EQ(run("advance 1s\n"), "");
    // His link, answered with the expiry, is the only one the server heard.
    EXPECT_EQ(requestsTo(kExpiryLinkPath).size(), 1u) << "a link was sent for " << kExpiryChenXiaoyan;
    auto user = QLUserService::sharedUserService().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mobile(), kExpiryChenXiaoyan);
    EXPECT_FALSE(user->hasAssociate());
    auto onServer = server().accounts().userOfToken(user->token());
    ASSERT_TRUE(onServer);
    EXPECT_FALSE(onServer->value("hasbindStudent", false)) << onServer->dump();
  }

  // Her message comes while the relogin alert is up: it shows nothing and brings no start screen.
  // Where one shows all the same, it is looked at (看看), as she would.
  void deliverHerMessage(HerMessage how, const fnd::Json& message) {
    const std::string push = "push " + message.dump() + "\n";
    ASSERT_EQ(run(how == HerMessage::InUse ? push + "advance 1s\n" : "resign\nbackground\n" + push + "activate\nadvance 1s\n"),
              "");
    EXPECT_TRUE(session_->driver().find(message.value("content", "")).empty()) << "her message shows";
    EXPECT_FALSE(startScreenShown()) << "her message's link brought a start screen";
    if (!session_->driver().find("看看").empty()) ASSERT_EQ(run("tap \"看看\"\nadvance 1s\n"), "");
  }

  // He taps `tab` and, where his screen has it, `send`: no request the server heard, before or
  // after, carries `herText`.
  void expectHisSendCarriesNothingOfHers(const std::string& tab, const std::string& send, const std::string& herText) {
    ASSERT_EQ(run("tap \"" + tab + "\"\nadvance 1s\n"), "");
    if (!session_->driver().find(send).empty()) ASSERT_EQ(run("tap \"" + send + "\"\nadvance 1s\n"), "");
    const auto answered = sendOneRoundThroughTheServer();
    ASSERT_TRUE(waitWithTheClock([&] { return *answered; }));
    for (const auto& request : server().requestLog()) {
      EXPECT_EQ(request.query.dump(-1, ' ', false).find(herText), std::string::npos) << request.path;
      EXPECT_EQ(request.body.dump(-1, ' ', false).find(herText), std::string::npos) << request.path;
    }
  }

  struct HerView {
    std::weak_ptr<ui::View> view;
    std::string what;
    std::string text;  // what it showed; empty for a whole screen
  };
  std::vector<HerView> herViews_;
  // Hers beside what the views remembered show.
  std::vector<std::string> herTexts_;
  std::shared_ptr<ui::Button> formButton_;
  gfx::Point formButtonAt_;
};

TEST_P(NextParentAfterExpiryTest, NothingOfHersIsLeftForTheNextParent) {
  const Row row = GetParam();
  const HerThing thing = row.thing;
  const bool formOfHis = thing == HerThing::LinkForm;
  ASSERT_NO_FATAL_FAILURE(openHerThing(thing));
  ASSERT_NO_FATAL_FAILURE(answerHerWithTheExpiry(thing));
  EXPECT_EQ(requestsTo(kExpiryLinkPath).size(), formOfHis ? 1u : 0u);

  auto alert = QLRiskControlManager::shareManager().reloginAlert();
  ASSERT_TRUE(alert) << "no relogin alert";
  ASSERT_EQ(session_->driver().find(kExpiryReloginTitle).size(), 1u) << "the relogin alert does not show";
  const fnd::Json& message = thing == HerThing::FeedbackText ? kExpiryHerFeedMessage : kExpiryHerBehaviourMessage;
  if (row.message != HerMessage::None) {
    ASSERT_NO_FATAL_FAILURE(deliverHerMessage(row.message, message));
    ASSERT_EQ(run("screenshot " + shot(nameOf(row) + "-message.png") + "\n"), "");
  }
  ui::TouchDriver::tap(*alert->buttons().at(0));
  ASSERT_EQ(run("advance 1s\n"), "");
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  ASSERT_TRUE(startScreenShown()) << "确认 brought no start screen";
  ASSERT_EQ(run("screenshot " + shot(nameOf(row) + "-start-screen.png") + "\n"), "");
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen(formOfHis ? kExpiryChenXiaoyan : kExpiryZhangWei));
  ASSERT_EQ(run("screenshot " + shot(nameOf(row) + "-first-look.png") + "\n"), "");

  const std::vector<std::string> tabTexts = formOfHis ? kExpiryHisFormTexts : expiryHerTexts();
  std::set<std::string> texts(tabTexts.begin(), tabTexts.end());
  texts.insert(kExpiryReloginTitle);
  texts.insert(herTexts_.begin(), herTexts_.end());
  for (const auto& view : herViews_) {
    if (!view.text.empty()) texts.insert(view.text);
  }
  if (row.message != HerMessage::None) texts.insert(message.value("content", ""));
  expectNothingOfHers(texts);
  if (formOfHis) expectATapWhereHerFormsButtonWasLinksNothing();
  if (thing == HerThing::CommentDraft) expectHisSendCarriesNothingOfHers("动态", "发送", kExpiryHerDraft);
  if (thing == HerThing::FeedbackText) expectHisSendCarriesNothingOfHers("我的", "提交", kExpiryHerFeedback);
}

std::vector<Row> expiryRows() {
  std::vector<Row> rows;
  for (HerThing thing : {HerThing::StudyTab, HerThing::CommentScreen, HerThing::LinkForm, HerThing::PhotoBrowser,
                         HerThing::PhotoPicker, HerThing::GradePicker, HerThing::Legend, HerThing::SignOutAlert,
                         HerThing::EmptyReplyAlert, HerThing::PeriodSheet, HerThing::AvatarSheet,
                         HerThing::DeleteCommentSheet}) {
    rows.push_back({thing});
  }
  for (HerThing thing : {HerThing::CommentDraft, HerThing::FeedbackText}) {
    for (HerMessage message : {HerMessage::InUse, HerMessage::InBackground}) {
      for (ui::ScreenClass device : {ui::ScreenClass::iPhone6, ui::ScreenClass::iPad}) rows.push_back({thing, message, device});
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EachThingShown, NextParentAfterExpiryTest, ::testing::ValuesIn(expiryRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return nameOf(info.param); });

}  // namespace
