#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "fnd/Json.h"
#include "ui/TableView.h"

class CircleHeadView;
class QLMenuModel;
namespace ui {
class Label;
}  // namespace ui

// The root of the mine tab: the signed-in parent's avatar and name on a coloured header over
// the rows the server lists followed by the app's own three. Every appearance asks the
// server again; until a reply arrives the app's own rows stand alone, and a failed request
// changes nothing and says nothing: settings, feedback and sign-out stay within reach. The
// header shows whoever is signed in now, from the sign-in itself, so a parent never sees the
// previous parent's name and avatar while his details are slow or failing.
class QLMineViewController : public QLBaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 180;

  // Makes the settings screen, given what it calls when the parent's avatar has changed. Set
  // when the app's classes load, so tests can put a screen of their own in its place; while
  // unset the avatar and the "设置" row open nothing.
  using SettingScreenMaker =
      std::function<std::shared_ptr<ui::ViewController>(std::function<void()> userHeadImageChangeBlock)>;
  static void setSettingScreenMaker(SettingScreenMaker maker);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didHighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didUnhighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Takes a get-user-info payload: merges its user into the signed-in one and lists its
  // "menu" rows, then the app's own.
  void dealWithMenuData(const fnd::Json& payload);
  // The row-tap decision, by title.
  void gotoDifferentController(const QLMenuModel& model);

  const std::vector<std::shared_ptr<QLMenuModel>>& mineDataArr() const { return mineDataArr_; }
  const std::shared_ptr<ui::TableView>& mineTableView() const { return mineTableView_; }
  const std::shared_ptr<CircleHeadView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<ui::Label>& nameLab() const { return nameLab_; }

  std::string className() const override { return "QLMineViewController"; }

 private:
  void setupMineHeadView();
  void setupMineTableView();
  void updateMenuInfo();
  // Lists `rows` in the table.
  void showRows(std::vector<std::shared_ptr<QLMenuModel>> rows);
  void updateHeadImage();
  void tappedHeadImageView();
  void gotoSuggestionVC();
  void gotoSettingVC();
  void gotoBookStoreVC();
  // Back to the app's own rows alone.
  void clearMenuData();
  // The header from the signed-in parent: the placeholder and no name while nobody is.
  void showSignedInParent();
  void parentDidSignOut() override;
  void parentDidSignIn() override { showSignedInParent(); }

  std::vector<std::shared_ptr<QLMenuModel>> mineDataArr_;
  // A finger is on a row; the rows that came meanwhile wait for it to lift.
  bool pressedRow_ = false;
  std::optional<std::vector<std::shared_ptr<QLMenuModel>>> pendingRows_;
  std::shared_ptr<ui::TableView> mineTableView_;
  std::shared_ptr<CircleHeadView> headImageView_;
  std::shared_ptr<ui::Label> nameLab_;
};
