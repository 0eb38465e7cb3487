#include "app/QLRootViewController.h"

#include <array>

#include "core/model/QLConfigService.h"
#include "core/services/QLCheckUpdate.h"
#include "core/services/QLPushService.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/mine/QLMineViewController.h"
#include "features/park/QLLearningParkViewController.h"
#include "features/study/QLClassReportViewController.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/QLActionSheet.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLNavigationController.h"
#include "kit/SimActionSheet.h"
#include "kit/SimAlertView.h"
#include "kit/SimPopKit.h"
#include "kit/SimTabBarItem.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/PopoverController.h"
#include "ui/TabBar.h"

namespace {

struct QLRootTab {
  const char* title;
  const char* image;
  const char* selectedImage;
  QLAnalyticsEventType event;
};

constexpr std::array<QLRootTab, 5> kQLRootTabs{{
    {"孩子", "icon_tab_child", "icon_tab_child_selected", kQLEventTabChildren},
    {"动态", "icon_tab_activity", "icon_tab_activity_selected", kQLEventTabStory},
    {"学情", "icon_tab_studies", "icon_tab_studies_selected", kQLEventTabAnalysis},
    {"学习乐园", "icon_tab_studyLand", "icon_tab_studyLand_selected", kQLEventTabStudy},
    {"我的", "icon_tab_mine", "icon_tab_mine_selected", kQLEventTabMe},
}};
constexpr std::size_t kQLLearningParkRow = 3;

// The row of the table an item index stands for, or null outside the tabs.
const QLRootTab* rootTabAt(std::ptrdiff_t index, bool withLearningPark) {
  const std::ptrdiff_t count = withLearningPark ? 5 : 4;
  if (index < 0 || index >= count) return nullptr;
  auto row = static_cast<std::size_t>(index);
  if (!withLearningPark && row >= kQLLearningParkRow) ++row;
  return &kQLRootTabs[row];
}

template <class Screen>
std::shared_ptr<QLNavigationController>& madeOnce(std::shared_ptr<QLNavigationController>& slot) {
  if (!slot) slot = std::make_shared<QLNavigationController>(std::make_shared<Screen>());
  return slot;
}

}  // namespace

void QLRootViewController::viewDidLoad() {
  QLRootTabBarController::viewDidLoad();
  auto bar = std::make_shared<SimSegmentBar>(gfx::Rect{0, 0, view()->bounds().size.width, ui::TabBar::kHeight});
  bar->setBackgroundColor(gfx::Color::fromComponents(1, 1, 1, 0.98));
  bar->setDataSource(sharedAs<QLRootViewController>());
  bar->setDivideLineColor(gfx::Color::clear());
  setTabBarView(bar);
  // No system background or top shadow line under the segment bar.
  auto& appearance = ui::TabBar::appearance();
  appearance.backgroundImage = gfx::Image::empty();
  appearance.shadowImage = gfx::Image::empty();
  auto& center = fnd::NotificationCenter::defaultCenter();
  didLogoutObserver_ = center.addObserver(kQLUserDidLogoutNotification, nullptr,
                                          [this](const fnd::Notification&) { takeAwayWhatShowsOverTabs(); });
  // Posted before the sign-in's caller hears of it, so the tabs are handed over even when the
  // start screen that signed him in was not the one his caller asked for.
  didLoginObserver_ = center.addObserver(kQLUserDidLoginNotification, nullptr,
                                         [this](const fnd::Notification&) { handOverTabsAtSignIn(); });
}

void QLRootViewController::handOverTabsAtSignIn() {
  // The tabs stay through an expiry for her return alone (the user service's record says
  // whether this is it); a tab built for nobody is nobody's to come back to.
  if (QLUserService::sharedUserService().isHerReturn()) return;
  popEveryTabToRoot();
  buildTabs(false);
}

void QLRootViewController::takeAwayWhatShowsOverTabs() {
  if (presentedViewController()) dismissViewController(false);
  ui::PopoverController::dismissAllPopovers();
  std::vector<std::shared_ptr<ui::View>> appAlerts;
  for (const auto& alert : {QLRiskControlManager::shareManager().reloginAlert(), QLCheckUpdate::updateAlert()}) {
    if (alert) appAlerts.push_back(alert);
  }
  SimPopKit::dismissAllExcept(appAlerts);
  QLAlertContainerView::dismissAll();
  QLActionSheet::dismissAll();
  SimActionSheet::dismissAll();
  ui::AlertView::dismissAll();
}

void QLRootViewController::viewWillAppear(bool animated) {
  QLRootTabBarController::viewWillAppear(animated);
  if (tabBarView()) tabBarView()->reloadData();
}

void QLRootViewController::viewDidAppear(bool animated) {
  QLRootTabBarController::viewDidAppear(animated);
  // The tabs showing with nothing over them: the start screen that covered them has gone.
  if (!presentedViewController() && !viewControllers().empty()) {
    QLPushService::sharedInstance().firstScreenDidSettle();
  }
}

std::shared_ptr<QLNavigationController> QLRootViewController::childActivityNavigationController() {
  return madeOnce<QLChildActivityViewController>(childActivityNavigationController_);
}

std::shared_ptr<QLNavigationController> QLRootViewController::classNewsNavigationController() {
  return madeOnce<QLFeedStatusViewController>(classNewsNavigationController_);
}

std::shared_ptr<QLNavigationController> QLRootViewController::studyAnalyticsNavigationController() {
  return madeOnce<QLClassReportViewController>(studyAnalyticsNavigationController_);
}

std::shared_ptr<QLNavigationController> QLRootViewController::learningParkNavigationController() {
  return madeOnce<QLLearningParkViewController>(learningParkNavigationController_);
}

std::shared_ptr<QLNavigationController> QLRootViewController::mineNavigationController() {
  return madeOnce<QLMineViewController>(mineNavigationController_);
}

bool QLRootViewController::isShowLearningPark() {
  auto model = QLConfigService::sharedConfigService().configModel();
  return model && model->isDisplayLearningCenter();
}

void QLRootViewController::resetViewControllers() {
  // Every sign-in of anyone but her has handed the tabs over: while a parent is signed in,
  // they are hers.
  buildTabs(QLUserService::sharedUserService().userAvailable());
}

void QLRootViewController::buildTabs(bool keepHerTab) {
  const auto shown = selectedViewController();
  const std::size_t shownIndex = selectedIndex();
  std::vector<std::shared_ptr<ui::ViewController>> tabs{childActivityNavigationController(),
                                                        classNewsNavigationController(),
                                                        studyAnalyticsNavigationController()};
  if (isShowLearningPark()) tabs.push_back(learningParkNavigationController());
  tabs.push_back(mineNavigationController());
  setViewControllers(std::move(tabs));
  // The items follow the tabs at once: a bar left with the old count would put one tab's
  // title over another tab (four items over five tabs select the park under "我的").
  if (tabBarView()) tabBarView()->reloadData();
  // The rebuilds of a sign-in (its own, the configuration it fetches) leave the parent whose
  // tabs these are on the tab she was on, as at her return after an expiry, with its stack;
  // anyone else, or nobody, starts on the children tab. So does she when the tab moved to
  // another place in the bar.
  if (keepHerTab && shown && selectedViewController() == shown && selectedIndex() == shownIndex) return;
  setSelectedIndex(0);
}

std::ptrdiff_t QLRootViewController::numberOfBarItems(SimSegmentBar&) {
  return isShowLearningPark() ? 5 : 4;
}

std::optional<unsigned> QLRootViewController::selectControlEventsForSegmentBar(SimSegmentBar&) {
  return ui::ControlEventTouchDown;
}

bool QLRootViewController::segmentBarShouldSelectSameIndex(SimSegmentBar&) { return false; }

void QLRootViewController::segmentBarDefaultItem(SimSegmentBar&, SimTabBarItem& item,
                                                 std::ptrdiff_t index) {
  item.setIconPostion(3);
  if (const QLRootTab* tab = rootTabAt(index, isShowLearningPark())) {
    item.setOffset(2);
    item.setTitle(tab->title, ui::ControlStateNormal);
    item.setImage(SimImageCache::imageNamed(tab->image, true), ui::ControlStateNormal);
    auto selected = SimImageCache::imageNamed(tab->selectedImage, true);
    item.setImage(selected, ui::ControlStateSelected);
    item.setImage(selected, ui::ControlStateSelected | ui::ControlStateHighlighted);
  }
  const gfx::Color blue = gfx::Color::rgb(39, 184, 244);
  item.setTitleColor(gfx::Color::rgb(95, 100, 110), ui::ControlStateNormal);
  item.setTitleColor(blue, ui::ControlStateSelected);
  item.setTitleColor(blue, ui::ControlStateSelected | ui::ControlStateHighlighted);
  item.titleLabel()->setFont(gfx::Font::systemFont(10));
}

std::shared_ptr<ui::View> QLRootViewController::backgroudViewOfSegmentBar(SimSegmentBar& bar) {
  auto background = std::make_shared<ui::View>(bar.bounds());
  auto line = std::make_shared<ui::View>(gfx::Rect{0, 0, bar.bounds().size.width, 0.5});
  line->setBackgroundColor(gfx::Color::fromComponents(0, 0, 0, 0.12));
  background->addSubview(line);
  return background;
}

void QLRootViewController::segmentBarDidSelectIndex(SimSegmentBar& bar, std::ptrdiff_t index,
                                                    std::ptrdiff_t preIndex) {
  QLRootTabBarController::segmentBarDidSelectIndex(bar, index, preIndex);
  if (const QLRootTab* tab = rootTabAt(index, isShowLearningPark())) {
    UMengAnalyticsService::eventWithType(tab->event);
  }
}
