/*
 * Runs the settings screen: viewDidLoad builds a grouped table of three sections, with the
 * sign-out button as its footer. This object is the table's data source and delegate, and also the
 * image picker's delegate. A picked avatar flows from didFinishPicking to modifyImageRequestWith,
 * which uploads the image, caches it under the returned address and posts that address to the
 * server. headChange_ names the one change that may still report its outcome, and endHeadChange
 * hands that right over at most once. parentDidSignOut, settleCutChange and changeAgain take over
 * a change that a sign-out cut off. They replay it or confirm it only for the newest change, and
 * only while the screen is still on the navigation stack.
 */
#include "features/mine/QLMineSettingViewController.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/QLBaseModel.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/portal/QLPortalRouter.h"
#include "core/services/QLUploadService.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/AlertView+SimCategory.h"
#include "core/util/Image+QLResize.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/QLAboutViewController.h"
#include "features/mine/QLModifyPasswordVC.h"
#include "features/mine/QLSettingCell.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/QLActionSheet.h"
#include "kit/QLLine.h"
#include "kit/SimLoading.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "webimage/ImageCache.h"

namespace {

// The endpoint that receives the uploaded avatar's address under the "headphoto" key.
constexpr const char* kModifyInfoPath = "/parent/user/modify-info";
constexpr const char* kHeadUpdateFailed = "头像更新失败";
// Row 0 of section 0, the only avatar row; headCell and the sign-out reload both go through it.
const ui::IndexPath kHeadIndexPath = ui::IndexPath::forRow(0, 0);

// Makes a 1-pt full-width rule placed at y 0; the caller moves the second copy to the button's
// bottom.
std::shared_ptr<QLLine> settingQuitLine(double w) {
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                       gfx::Color::rgb(218, 218, 218));
  line->setFrame({0, 0, w, 1});
  return line;
}

}  // namespace

void QLMineSettingViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("设置");
  view()->setBackgroundColor(gfx::Color::rgb(246, 246, 248));
  setupSettingTableView();
  // The screen outlives an expired sign-in: what it shows is never the last parent's.
  followSignIns();
}

void QLMineSettingViewController::setupSettingTableView() {
  // The table is sized to the view's bounds as they are at load time.
  settingTableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Grouped);
  settingTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto self = sharedAs<QLMineSettingViewController>();
  settingTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  settingTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  settingTableView_->setSectionHeaderHeight(0);
  settingTableView_->setSectionFooterHeight(kSectionFooterHeight);
  // A header as tall as a section footer gives the first group the same 12-pt gap above it that
  // every group has below it.
  settingTableView_->setTableHeaderView(
      std::make_shared<ui::View>(gfx::Rect{0, 0, width(*view()), kSectionFooterHeight}));
  quitButton_ = setupQuitView();
  settingTableView_->setTableFooterView(quitButton_);
  settingTableView_->setBackgroundColor(gfx::Color::clear());
  view()->addSubview(settingTableView_);
  settingTableView_->reloadData();
}

std::shared_ptr<ui::Button> QLMineSettingViewController::setupQuitView() {
  const double w = width(*view());
  auto button = ui::Button::make(ui::ButtonType::Custom, gfx::Rect{0, 0, w, kQuitButtonHeight});
  button->setBackgroundColor(gfx::Color::whiteColor());
  button->setTitle("退出当前的账号");
  button->setTitleColor(gfx::Color::rgb(255, 34, 11));
  button->titleLabel()->setFont(gfx::Font::systemFont(15));
  button->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Center);
  button->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  // The capture is weak because the button lives inside this screen's table; a strong capture
  // would keep the screen alive through its own target.
  std::weak_ptr<QLMineSettingViewController> weak = sharedAs<QLMineSettingViewController>();
  button->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->quit();
      },
      ui::ControlEventTouchUpInside);
  button->addSubview(settingQuitLine(w));
  auto bottomLine = settingQuitLine(w);
  // setBottom at 48 puts the second rule's bottom edge on the button's bottom edge, so the rules
  // frame the button above and below.
  setBottom(*bottomLine, kQuitButtonHeight);
  button->addSubview(bottomLine);
  return button;
}

std::size_t QLMineSettingViewController::numberOfRows(ui::TableView&, std::size_t section) {
  // Section 1 holds the mobile and password rows, and sections 0 and 2 hold one row each: four
  // rows in all.
  return section == 1 ? 2 : 1;
}

std::optional<double> QLMineSettingViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == 0 ? kHeadRowHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> QLMineSettingViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  // A dequeued cell keeps its previous row's settings. For that reason, the selection style is
  // reset here and every branch sets the type, the title and both line flags again.
  auto cell = std::dynamic_pointer_cast<QLSettingCell>(
      tableView.dequeueReusableCell(QLSettingCell::kReuseIdentifier));
  if (!cell) cell = QLSettingCell::make();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  // The user is read for each cell, so a reload after a sign-in or sign-out shows whoever is
  // signed in now. With nobody signed in, the avatar and mobile fall back to empty strings.
  const auto user = QLUserService::sharedUserService().user();
  if (indexPath.section == 0) {
    cell->setCellType(QLSettingCell::kCellTypeHead);
    cell->setTitle("更换头像");
    cell->setHeadPhoto(user ? user->avatar() : "");
    cell->setIsShowSeperateLine(true);
    cell->setIsSeperateBottomLine(true);
  } else if (indexPath.section == 1 && indexPath.row == 0) {
    cell->setCellType(QLSettingCell::kCellTypeContent);
    cell->setTitle("手机号");
    cell->setContent(user ? user->mobile() : "");
    cell->setIsShowSeperateLine(true);
    cell->setIsSeperateBottomLine(false);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  } else {
    // This branch is reached for section 1 row 1 (password) and section 2 (about). The password
    // row hides its top line because it sits directly under the mobile row.
    const bool password = indexPath.section == 1;
    cell->setCellType(QLSettingCell::kCellTypeArrow);
    cell->setTitle(password ? "修改密码" : "关于");
    cell->setIsShowSeperateLine(!password);
    cell->setIsSeperateBottomLine(true);
  }
  return cell;
}

void QLMineSettingViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Each action below is counted only after it has started. The mobile row (section 1 row 0)
  // matches no branch, so tapping it opens nothing and records nothing.
  tableView.deselectRow(indexPath, true);
  if (indexPath.section == 0) {
    updateHeadPortrait();
    UMengAnalyticsService::eventWithType(kQLEventMeSettingChangeHead);
  } else if (indexPath.section == 1 && indexPath.row == 1) {
    gotoModifyPasswordVC();
    UMengAnalyticsService::eventWithType(kQLEventMeSettingChangePwd);
  } else if (indexPath.section == 2) {
    gotoAboutVC();
    UMengAnalyticsService::eventWithType(kQLEventMeSettingAbout);
  }
}

void QLMineSettingViewController::gotoModifyPasswordVC() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<QLModifyPasswordVC>(), true);
  }
}

void QLMineSettingViewController::gotoAboutVC() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<QLAboutViewController>(), true);
  }
}

void QLMineSettingViewController::updateHeadPortrait() {
  std::weak_ptr<QLMineSettingViewController> weak = sharedAs<QLMineSettingViewController>();
  QLActionSheet::showWithItemBlock(
      [](QLActionSheetItemsProtocol& items) {
        items.addItemsTitle("选择更换头像方式");
        items.addItemWithLabelText("相册", 0, true);
        items.addItemWithLabelText("拍照", 0, true);
        items.addItemWithLabelText("取消", 2, true);
      },
      [weak](long index) {
        auto self = weak.lock();
        if (!self) return;
        // Index 2 (cancel) matches neither test and does nothing. The row tap's analytics event
        // has already been recorded by then.
        if (index == 0) self->pickerPhoto(ui::ImagePickerSourceType::PhotoLibrary);
        if (index == 1) self->pickerPhoto(ui::ImagePickerSourceType::Camera);
      });
}

void QLMineSettingViewController::pickerPhoto(ui::ImagePickerSourceType source) {
  // An unavailable source raises an alert with no delegate and never builds a picker. Only the
  // camera gets its own message; any other source gets the library message.
  if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
    const bool camera = source == ui::ImagePickerSourceType::Camera;
    auto alert = std::make_shared<ui::AlertView>("提示", camera ? "该设备没有摄像头" : "连接到图片库错误",
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    alert->show();
    return;
  }
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->navigationBar()->setTranslucent(false);
  picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
      sharedAs<QLMineSettingViewController>()));
  // With editing on, didFinishPicking receives an edited image and uses it in preference to the
  // original.
  picker->setAllowsEditing(true);
  picker->setSourceType(source);
  presentViewController(picker, true);
}

void QLMineSettingViewController::didFinishPicking(ui::ImagePickerController& picker,
                                                   const ui::ImagePickerResult& result) {
  // The edited crop is preferred over the original. With neither, nothing is shown and nothing is
  // uploaded.
  auto picked = result.editedImage ? result.editedImage : result.originalImage;
  std::shared_ptr<gfx::Image> image =
      picked ? resizedImageWithMaximumSize(picked, {kHeadImageMaximumSide, kHeadImageMaximumSide}) : nullptr;
  // The row shows the new picture at once, before the upload has even started.
  if (auto cell = headCell(); cell && image) cell->setHeadImage(image);
  auto self = sharedAs<QLMineSettingViewController>();
  // The upload starts only once the picker has dismissed. self is held strongly, so the upload
  // still starts if the screen is popped in the meantime.
  picker.dismissViewController(true, [self, image] {
    if (image) self->modifyImageRequestWith(image);
  });
}

bool QLMineSettingViewController::didCancel(ui::ImagePickerController& picker) {
  picker.dismissViewController(true);
  return true;
}

void QLMineSettingViewController::modifyImageRequestWith(const std::shared_ptr<gfx::Image>& image) {
  // The upload and the request keep the screen and the picture until they answer, so a
  // parent who leaves the screen still gets the new avatar stored; one who signs out meanwhile
  // does not (the upload service and the request layer drop the rest), and neither outcome is
  // told to the next.
  auto self = sharedAs<QLMineSettingViewController>();
  // Each change takes the next number (1, 2, …) and replaces headChange_. An older change still in
  // flight therefore loses the right to report.
  auto change = std::make_shared<HeadChange>(HeadChange{image, ++headChangesBegun_});
  headChange_ = change;
  QLUploadService::upload(
      {image}, kQLUploadTypeAvatar,
      [self, change](std::size_t, const std::optional<std::string>& address) {
        // A missing or empty address means the upload failed. The tip and the reload happen only
        // if this change is still the current one.
        if (!address || address->empty()) {
          if (!self->endHeadChange(change)) return;
          SimLoading::showLoadingType(2, kHeadUpdateFailed);
          self->showStoredHead();
          return;
        }
        const std::string url = *address;
        // The picture is what the address holds from now on. Cached before anything can name
        // it: another reply (the mine tab's details) may bring the new address before this
        // change's own reply, and the avatar shown from it must not be fetched again.
        webimage::ImageCache::shared().storeImage(change->image, "", webimage::ImageCache::cacheKeyForURL(url));
        // From here on, a sign-out leaves this change for its answer to settle instead of queueing
        // a replay.
        change->registering = true;
        QLCommonRequest::requestPath(
            kModifyInfoPath, std::nullopt, fnd::Json{{"headphoto", url}},
            [self, change](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
              self->endHeadChange(change);
              // The reply's user, if it parses, is merged into the current user. Whether that
              // merge succeeded is ignored.
              if (auto user = QLBaseModel::modelWithJson<QLUser>(payload)) {
                // The picture is registered on the server; unsaved details come back with the
                // mine tab's next fetch.
                (void)QLUserService::sharedUserService().updateCurrentUserWithUser(*user);
              }
              self->didStoreHead();
            },
            [self, change](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
              // A cut-off change is handed to settleCutChange whatever the error, before the
              // cancellation check.
              if (change->cut) return self->settleCutChange(change, error);
              // A cancelled request, or a change that a newer one superseded, shows no tip. The
              // newer picture stays in the row.
              if (QLCommonRequest::isCancellation(error) || !self->endHeadChange(change)) return;
              SimLoading::showLoadingType(2, kHeadUpdateFailed);
              self->showStoredHead();
            });
      });
}

void QLMineSettingViewController::didStoreHead() {
  SimLoading::showLoadingType(1, "头像更新成功");
  if (userHeadImageChangeBlock_) userHeadImageChangeBlock_();
}

bool QLMineSettingViewController::endHeadChange(const std::shared_ptr<HeadChange>& change) {
  // This compares pointer identity: only the object currently stored can end it, so each change
  // reports at most once.
  if (headChange_ != change) return false;
  headChange_ = nullptr;
  return true;
}

void QLMineSettingViewController::parentDidSignOut() {
  showStoredHead();
  // The reload runs first, so the signed-out row drops the chosen picture. The change is then
  // detached, which makes every later endHeadChange on it return false.
  auto cut = std::exchange(headChange_, nullptr);
  if (!cut) return;
  cut->cut = true;
  // The picture she chose is hers to keep: the change starts again when she is back on this
  // screen, never for another parent. An upload her sign-out stopped registered nothing and
  // reports nothing more; a registration on its way is settled by its answer, whenever it
  // lands.
  if (cut->registering) return;
  std::weak_ptr<QLMineSettingViewController> weak = sharedAs<QLMineSettingViewController>();
  // The replay is queued for her return and runs through a weak pointer, so a screen that is gone
  // by then replays nothing.
  askAgainAtHerReturn(QLPageLoad::Refresh, [weak, cut] {
    if (auto self = weak.lock()) self->changeAgain(*cut);
  });
}

void QLMineSettingViewController::settleCutChange(const std::shared_ptr<HeadChange>& cut, const fnd::Error& error) {
  std::weak_ptr<QLMineSettingViewController> weak = sharedAs<QLMineSettingViewController>();
  // newest yields the screen only while no change has begun since this one. For example, cut
  // change number 3 acts only while headChangesBegun_ is still 3.
  const auto newest = [weak, number = cut->number]() -> std::shared_ptr<QLMineSettingViewController> {
    auto self = weak.lock();
    return self && self->headChangesBegun_ == number ? self : nullptr;
  };
  // The first callback is for an answer the server took, the second for a change to be made again.
  // Both check newest when they run.
  cutChanges_.settle(
      error,
      [weak, newest] {
        if (auto self = newest()) {
          // The success tip and block are held until the screen is shown again.
          self->tellWhenShown([weak] {
            if (auto shown = weak.lock()) shown->didStoreHead();
          });
        }
      },
      [newest, cut] {
        if (auto self = newest()) self->changeAgain(*cut);
      });
}

void QLMineSettingViewController::changeAgain(const HeadChange& cut) {
  // Not once she has left the screen: nothing there shows the picture any more.
  if (!navigationController()) return;
  // The picture is put back in the row before the upload restarts, because the sign-out reload had
  // removed it.
  if (auto cell = headCell()) cell->setHeadImage(cut.image);
  modifyImageRequestWith(cut.image);
}

std::shared_ptr<QLSettingCell> QLMineSettingViewController::headCell() const {
  // Returns null when the table is not built yet, or when the table gives back no QLSettingCell
  // for the avatar row.
  if (!settingTableView_) return nullptr;
  return std::dynamic_pointer_cast<QLSettingCell>(settingTableView_->cellForRow(kHeadIndexPath));
}

void QLMineSettingViewController::showStoredHead() {
  if (!settingTableView_) return;
  // A reload rebuilds the rows from the signed-in user, dropping any picture set directly on the
  // head cell.
  settingTableView_->reloadData();
}

void QLMineSettingViewController::quit() {
  auto alert = std::make_shared<ui::AlertView>("", "确认要退出吗？", std::weak_ptr<ui::AlertViewDelegate>{},
                                               "取消", std::vector<std::string>{"确认"});
  std::weak_ptr<QLMineSettingViewController> weak = sharedAs<QLMineSettingViewController>();
  setDidmissBlock(*alert, [weak](int buttonIndex) {
    // Button 0 is 取消; only 确认 at index 1 goes on to sign out.
    if (buttonIndex == 0) return;
    auto self = weak.lock();
    if (!self) return;
    self->logout();
  });
  alert->show();
}

void QLMineSettingViewController::logout() {
  // Her sign-in ends here at once; the server's answer changes nothing for this device, so
  // nothing waits for it.
  QLUserService::sharedUserService().logoutWithCompletion();
  UMengAnalyticsService::eventWithType(kQLEventMeSettingLogout);
  // The stored app configuration is cleared so that the next parent starts from the defaults.
  QLConfigService::sharedConfigService().clearAppConfig();
  // The root gives the tabs to whoever signs in next.
  QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion([] {}, [] {});
}
