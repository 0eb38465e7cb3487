#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "core/util/QLCutWriteSettlement.h"
#include "fnd/Error.h"
#include "ui/ImagePickerController.h"
#include "ui/TableView.h"

class QLSettingCell;
namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class Button;
}  // namespace ui

// The parent's settings: the avatar (tap to replace it from the photo library or the camera),
// the mobile number, the password change, the about screen and the sign-out button. A new
// avatar is scaled to at most 150 × 150, uploaded, registered with the server and cached
// under its new address, so the mine tab's header shows it without a download. The rows show
// the parent signed in now: a sign-out shows nobody's avatar, and a sign-in whoever signed in.
// A change the end of her sign-in cut off starts again at her return (an expiry leaves the
// screen on her stack), unless its answer, whenever it lands, says the server took it: then
// she is told at her return that it is stored. Another parent never sees her picture.
class QLMineSettingViewController : public QLBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::ImagePickerControllerDelegate {
 public:
  static constexpr double kHeadRowHeight = 78;
  static constexpr double kRowHeight = 49;
  static constexpr double kSectionFooterHeight = 12;
  static constexpr double kQuitButtonHeight = 48;
  // The box a picked avatar is scaled into (small pictures grow to it).
  static constexpr double kHeadImageMaximumSide = 150;

  void viewDidLoad() override;

  // Run after a new avatar is stored, so the screen that pushed this one can show it.
  void setUserHeadImageChangeBlock(std::function<void()> block) { userHeadImageChangeBlock_ = std::move(block); }

  std::size_t numberOfSections(ui::TableView&) override { return 3; }
  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeader(ui::TableView&, std::size_t) override { return 0; }
  std::optional<double> heightForFooter(ui::TableView&, std::size_t) override { return kSectionFooterHeight; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void didFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerResult& result) override;
  bool didCancel(ui::ImagePickerController& picker) override;

  // Opens the picker on `source`, or says the source is missing.
  void pickerPhoto(ui::ImagePickerSourceType source);
  // Uploads the avatar and registers its address with the server.
  void modifyImageRequestWith(const std::shared_ptr<gfx::Image>& image);

  const std::shared_ptr<ui::TableView>& settingTableView() const { return settingTableView_; }
  const std::shared_ptr<ui::Button>& quitButton() const { return quitButton_; }

  std::string className() const override { return "QLMineSettingViewController"; }

 private:
  void setupSettingTableView();
  std::shared_ptr<ui::Button> setupQuitView();
  void updateHeadPortrait();
  void quit();
  void logout();
  void gotoModifyPasswordVC();
  void gotoAboutVC();
  std::shared_ptr<QLSettingCell> headCell() const;
  void showStoredHead();
  // One avatar change, from its upload to the server's answer.
  struct HeadChange {
    std::shared_ptr<gfx::Image> image;
    // Of the changes this screen began, counted from 1.
    std::uint64_t number = 0;
    // Its address is on its way to the server.
    bool registering = false;
    // The end of her sign-in cut it off.
    bool cut = false;
  };
  // Tells her, and the screen that pushed this one, that her new avatar is stored.
  void didStoreHead();
  // Ends `change` when it is still this screen's to report (false once the end of her sign-in
  // took it over, or a newer one began).
  bool endHeadChange(const std::shared_ptr<HeadChange>& change);
  // A change her sign-out cut off is made again at her return, unless its registration's
  // answer says the server took it.
  void parentDidSignOut() override;
  // The answer of a registration her sign-out cut off, as it lands: taken, she is told at her
  // return; else the change is made again then. Either only while no newer change began.
  void settleCutChange(const std::shared_ptr<HeadChange>& cut, const fnd::Error& error);
  // Makes a cut-off change again, on the screen she is back on.
  void changeAgain(const HeadChange& cut);
  void parentDidSignIn() override { showStoredHead(); }

  std::shared_ptr<ui::TableView> settingTableView_;
  std::shared_ptr<ui::Button> quitButton_;
  std::function<void()> userHeadImageChangeBlock_;
  // The change on its way; null when none is.
  std::shared_ptr<HeadChange> headChange_;
  std::uint64_t headChangesBegun_ = 0;
  QLCutWriteSettlement cutChanges_;
};
