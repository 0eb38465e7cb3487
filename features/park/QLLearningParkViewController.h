#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bannercarousel/BannerCarousel.h"
#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"
#include "fnd/Json.h"
#include "ui/TableView.h"

class QLEmptyView;
class QLLearningParkAdModel;
class QLLearningParkMenuModel;

// The root of the learning-park tab, "学习乐园", there only while the app configuration
// shows it: the service's products as card rows under a banner carousel, over a fixed
// footer; a tap opens the item's page. Every reply replaces the lists whole; a failed one
// lays the error view over them, and each appearance asks again while it is there. A
// sign-out empties the tab and the next sign-in asks for the next parent's.
// Reachable by the "/learningpark" link while the tab shows.
class QLLearningParkViewController : public QLBaseViewController,
                                     public QLPortalable,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public bannercarousel::BannerCarouselDelegate {
 public:
  QLLearningParkViewController();

  // Registers the "/learningpark" link with the portal; later calls change nothing.
  static void load();

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLLearningParkViewController"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void requestLearningParkData();
  void headerRefresh();
  void dealWithjsonData(const fnd::Json& payload);
  void showLoadErrView(bool show, const std::string& errorString);
  void updateAdCycleScrollViewStatus(const std::vector<std::shared_ptr<QLLearningParkAdModel>>& banners);
  void showDetailViewControllerWithUrlString(const std::string& url, const std::string& title);

  const std::shared_ptr<ui::TableView>& learningParkTableView() const { return learningParkTableView_; }
  const std::shared_ptr<bannercarousel::BannerCarousel>& adCycleScrollView() const { return adCycleScrollView_; }
  const std::vector<std::shared_ptr<QLLearningParkMenuModel>>& learningParkMenuList() const { return menuList_; }
  const std::vector<std::shared_ptr<QLLearningParkAdModel>>& learningParkAdList() const { return adList_; }
  const std::shared_ptr<QLEmptyView>& errorView() const { return errorView_; }

  std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void cycleScrollViewDidSelectItemAtIndex(bannercarousel::BannerCarousel& carousel, std::size_t index) override;

 private:
  void setupAdCycleScrollView();
  void setupLearnigParkTableView();
  std::shared_ptr<ui::View> setupTableFooterView();
  void setupRefresh();
  // Empties the tab for the next parent.
  void dropLists();
  void parentDidSignOut() override { dropLists(); }
  void parentDidSignIn() override { requestLearningParkData(); }

  std::shared_ptr<ui::TableView> learningParkTableView_;
  std::shared_ptr<bannercarousel::BannerCarousel> adCycleScrollView_;
  std::vector<std::shared_ptr<QLLearningParkMenuModel>> menuList_;
  std::vector<std::shared_ptr<QLLearningParkAdModel>> adList_;
  std::shared_ptr<QLEmptyView> errorView_;
};
