#include "features/mine/QLMineViewController.h"

#include <array>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/QLMenuModel.h"
#include "features/mine/QLMineCell.h"
#include "features/mine/QLSuggestionViewController.h"
#include "features/web/QLBookStoreVC.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/Url.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/CircleHeadView.h"
#include "ratingprompt/RatingPrompt.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "webimage/ImageView+WebImage.h"

namespace {

constexpr const char* kGetUserInfoPath = "/parent/user/get-user-info";
constexpr const char* kBookMallPagePath = "/page/ToMall.aspx";
constexpr const char* kSettingTitle = "设置";

struct MineLocalRow {
  const char* title;
  const char* icon;
};
constexpr std::array<MineLocalRow, 3> kMineLocalRows = {{
    {"意见反馈", "mine_feedback"},
    {"评价一下", "mine_comment"},
    {kSettingTitle, "mine_setting"},
}};

// The app's own rows, which need no reply: a parent reaches feedback, rating and settings
// (sign-out among them) even while the server cannot be reached.
std::vector<std::shared_ptr<QLMenuModel>> localMenuRows() {
  std::vector<std::shared_ptr<QLMenuModel>> rows;
  for (const MineLocalRow& local : kMineLocalRows) {
    auto row = std::make_shared<QLMenuModel>();
    row->setExtID(0);
    row->setTitle(local.title);
    row->setIcon(local.icon);
    rows.push_back(std::move(row));
  }
  return rows;
}

QLMineViewController::SettingScreenMaker& mineSettingScreenMaker() {
  static QLMineViewController::SettingScreenMaker maker;
  return maker;
}

}  // namespace

void QLMineViewController::setSettingScreenMaker(SettingScreenMaker maker) {
  mineSettingScreenMaker() = std::move(maker);
}

void QLMineViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::rgb(246, 246, 248));
  setupMineHeadView();
  mineDataArr_ = localMenuRows();
  setupMineTableView();
  // The next parent to sign in must never see the rows the server listed for this one, nor
  // her name and avatar; his own come with his sign-in, before (or without) his details.
  followSignIns();
}

void QLMineViewController::parentDidSignOut() {
  clearMenuData();
  showSignedInParent();
}

void QLMineViewController::viewWillAppear(bool animated) {
  QLBaseViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
  ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
  updateMenuInfo();
}

void QLMineViewController::viewWillDisappear(bool animated) {
  QLBaseViewController::viewWillDisappear(animated);
  ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

void QLMineViewController::setupMineHeadView() {
  const double w = width(*view());
  auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kHeaderHeight});
  header->setBackgroundColor(gfx::Color::rgb(39, 184, 244));
  view()->addSubview(header);

  headImageView_ = std::make_shared<CircleHeadView>(gfx::Rect{0, 56, 60, 60});
  setCenterX(*headImageView_, w * 0.5);
  headImageView_->setHeadBorderWidth(2);
  headImageView_->setHeadBorderColor(gfx::Color::whiteColor());
  headImageView_->setUserInteractionEnabled(true);
  std::weak_ptr<QLMineViewController> weak = sharedAs<QLMineViewController>();
  headImageView_->addTapTarget(weak, [weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tappedHeadImageView();
  });
  header->addSubview(headImageView_);

  // A 15-point line 12 under the avatar, grown to 20 about the same middle: the labels here
  // clip, and 16-point Chinese needs the room.
  nameLab_ = std::make_shared<ui::Label>(gfx::Rect{0, bottom(*headImageView_) + 12 - 2.5, w, 20});
  nameLab_->setTextAlignment(gfx::TextAlignment::Center);
  nameLab_->setFont(gfx::Font::systemFont(16));
  nameLab_->setTextColor(gfx::Color::whiteColor());
  header->addSubview(nameLab_);
  showSignedInParent();
}

void QLMineViewController::setupMineTableView() {
  const gfx::Rect bounds = view()->bounds();
  mineTableView_ = std::make_shared<ui::TableView>(
      gfx::Rect{0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight}, ui::TableViewStyle::Plain);
  mineTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  mineTableView_->setBackgroundColor(gfx::Color::clear());
  mineTableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  auto self = sharedAs<QLMineViewController>();
  mineTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  mineTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  view()->addSubview(mineTableView_);
  mineTableView_->reloadData();
}

void QLMineViewController::updateMenuInfo() {
  // The reply is worth taking even when the tab was left meanwhile: it refreshes the user it
  // was asked for (a reply outliving her sign-in reaches nobody).
  auto self = sharedAs<QLMineViewController>();
  QLCommonRequest::requestPathQueryParam(
      kGetUserInfoPath, std::nullopt, fnd::Json::object(),
      [self](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) { self->dealWithMenuData(payload); },
      [](const std::shared_ptr<SimRequest>&, const fnd::Error&) {});
}

void QLMineViewController::dealWithMenuData(const fnd::Json& payload) {
  if (!payload.is_object()) return;
  auto& users = QLUserService::sharedUserService();
  if (auto user = QLBaseModel::modelWithJson<QLUser>(payload.value("userInfo", fnd::Json())); user) {
    // Unsaved, the details still serve this run; the tab fetches them again at the next start.
    (void)users.updateCurrentUserWithUser(*user);
  }
  std::vector<std::shared_ptr<QLMenuModel>> rows =
      QLBaseModel::arrayOfModelsFromDictionaries<QLMenuModel>(payload.value("menu", fnd::Json()));
  for (auto& row : localMenuRows()) rows.push_back(std::move(row));
  showSignedInParent();
  // The rows never move under a finger: the server's rows go in above the app's own, so a
  // reload would put another row (and its cell) where 设置 was pressed. They come when the
  // finger lifts, after the tap has opened what it pressed.
  if (pressedRow_) {
    pendingRows_ = std::move(rows);
    return;
  }
  showRows(std::move(rows));
}

void QLMineViewController::clearMenuData() {
  pendingRows_.reset();
  // The reload takes a pressed row's cell away: its lift is heard by nobody.
  pressedRow_ = false;
  showRows(localMenuRows());
}

void QLMineViewController::showRows(std::vector<std::shared_ptr<QLMenuModel>> rows) {
  mineDataArr_ = std::move(rows);
  mineTableView_->reloadData();
}

void QLMineViewController::didHighlightRow(ui::TableView&, ui::IndexPath) { pressedRow_ = true; }

void QLMineViewController::didUnhighlightRow(ui::TableView&, ui::IndexPath) {
  pressedRow_ = false;
  // On a later turn: the lift's selection comes after this and reads the rows it pressed.
  std::weak_ptr<QLMineViewController> weak = sharedAs<QLMineViewController>();
  fnd::mainQueue().async([weak] {
    auto self = weak.lock();
    if (!self || self->pressedRow_ || !self->pendingRows_) return;
    auto rows = std::move(*self->pendingRows_);
    self->pendingRows_.reset();
    self->showRows(std::move(rows));
  });
}

void QLMineViewController::showSignedInParent() {
  auto user = QLUserService::sharedUserService().user();
  webimage::setImageWithURL(*headImageView_, user ? user->avatar() : "",
                            SimImageCache::imageNamed("default_student_head", true));
  nameLab_->setText(user ? user->userName() : "");
}

void QLMineViewController::updateHeadImage() {
  auto user = QLUserService::sharedUserService().user();
  webimage::setImageWithURL(*headImageView_, user ? user->avatar() : "");
}

std::size_t QLMineViewController::numberOfRows(ui::TableView&, std::size_t) { return mineDataArr_.size(); }

std::shared_ptr<ui::TableViewCell> QLMineViewController::cellForRow(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLMineCell>(tableView.dequeueReusableCell(QLMineCell::kReuseIdentifier));
  if (!cell) cell = QLMineCell::make();
  cell->setMenuModel(mineDataArr_.at(indexPath.row));
  cell->setIsBottom(indexPath.row + 1 == mineDataArr_.size());
  return cell;
}

void QLMineViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRow(indexPath, true);
  if (indexPath.row >= mineDataArr_.size()) return;
  // The row may go while its screen opens (a sign-out empties the list), so it is held.
  const std::shared_ptr<QLMenuModel> model = mineDataArr_[indexPath.row];
  gotoDifferentController(*model);
}

void QLMineViewController::gotoDifferentController(const QLMenuModel& model) {
  const std::string title = model.title();
  if (title == kMineLocalRows[0].title) {
    gotoSuggestionVC();
    UMengAnalyticsService::eventWithType(kQLEventMeFeedback);
  } else if (title == kMineLocalRows[1].title) {
    ratingprompt::RatingPrompt::shared().openRatingsPageInAppStore();
    UMengAnalyticsService::eventWithType(kQLEventMeRate);
  } else if (title == kSettingTitle) {
    gotoSettingVC();
    UMengAnalyticsService::eventWithType(kQLEventMeSetting);
  } else {
    gotoBookStoreVC();
    UMengAnalyticsService::eventWithType(kQLEventMeFennimo);
  }
}

void QLMineViewController::tappedHeadImageView() {
  gotoSettingVC();
  UMengAnalyticsService::eventWithType(kQLEventMeHeadClick);
}

void QLMineViewController::gotoSuggestionVC() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<QLSuggestionViewController>(), true);
  }
}

void QLMineViewController::gotoSettingVC() {
  const SettingScreenMaker& maker = mineSettingScreenMaker();
  auto navigation = navigationController();
  if (!maker || !navigation) return;
  std::weak_ptr<QLMineViewController> weak = sharedAs<QLMineViewController>();
  navigation->pushViewController(maker([weak] {
                                   if (auto self = weak.lock()) self->updateHeadImage();
                                 }),
                                 true);
}

void QLMineViewController::gotoBookStoreVC() {
  auto navigation = navigationController();
  if (!navigation) return;
  // The setting holds scheme and host, checked as a web address when read.
  auto url = fnd::Url::parse(fnd::Settings::shared().bookMallURL + kBookMallPagePath);
  if (!url) return;
  navigation->pushViewController(std::make_shared<QLBookStoreVC>(*url), true);
}
