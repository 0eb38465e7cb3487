#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/TableView.h"
#include "ui/ViewController.h"

class SimMulImagePickerVC;

// The root of the multi-image picker's stack: one row per album the picker found, a tap
// opening that album's grid, and "取消" to leave the picker.
class SimAlbumsListVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 55;

  SimAlbumsListVC();

  std::shared_ptr<SimMulImagePickerVC> imagePicker() const { return imagePicker_.lock(); }
  void setImagePicker(std::weak_ptr<SimMulImagePickerVC> picker) { imagePicker_ = std::move(picker); }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  // Shows the picker's albums as they are now.
  void reloadAlbums();
  void doCancel();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::weak_ptr<SimMulImagePickerVC> imagePicker_;
  std::shared_ptr<ui::TableView> tableView_;
};
