/*
 * Runs the album list of the multi-image picker: it reads the albums from the picker it points to,
 * lists them as cells, and on a tap pushes an asset grid for the chosen album. It holds the picker
 * only weakly, so every answer falls back to nothing once the picker has gone.
 */
#include "media/SimAlbumsListVC.h"

#include "core/util/BarButtonItem+SimCategory.h"
#include "fnd/WeakCall.h"
#include "media/SimAlbumCell.h"
#include "media/SimAssetsCollectionVC.h"
#include "media/SimMulImagePickerDelegate.h"
#include "media/SimMulImagePickerVC.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

SimAlbumsListVC::SimAlbumsListVC() { setTitle("照片"); }

void SimAlbumsListVC::loadView() {
  // The table itself is the root view, sized to the whole screen.
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::main().bounds());
  setView(tableView_);
}

void SimAlbumsListVC::viewDidLoad() {
  if (auto picker = imagePicker()) navigationItem()->setPrompt(picker->prompt());
  navigationItem()->setRightBarButtonItem(itemWithText("取消", fnd::weakCall(*this, &SimAlbumsListVC::doCancel)));
  // The cells draw their own bottom line.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->registerCell(SimAlbumCell::kReuseIdentifier, [](const std::string& reuseIdentifier) { return SimAlbumCell::make(reuseIdentifier); });
  // shared_from_this needs the controller to be owned by a shared pointer before its view loads.
  tableView_->setDataSource(std::static_pointer_cast<SimAlbumsListVC>(shared_from_this()));
  tableView_->setDelegate(std::static_pointer_cast<SimAlbumsListVC>(shared_from_this()));
}

void SimAlbumsListVC::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) navigation->setToolbarHidden(true, animated);
}

void SimAlbumsListVC::reloadAlbums() {
  if (tableView_) tableView_->reloadData();
}

void SimAlbumsListVC::doCancel() {
  auto picker = imagePicker();
  if (!picker) return;
  if (auto delegate = picker->delegate()) delegate->simImagePickerDidCancel(*picker);
}

std::size_t SimAlbumsListVC::numberOfRows(ui::TableView& /*tableView*/, std::size_t /*section*/) {
  auto picker = imagePicker();
  return picker ? picker->assetsGroups().size() : 0;
}

std::shared_ptr<ui::TableViewCell> SimAlbumsListVC::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<SimAlbumCell>(tableView.dequeueReusableCell(SimAlbumCell::kReuseIdentifier, indexPath));
  // A row beyond the picker's albums gets the dequeued cell without new content.
  if (auto picker = imagePicker(); picker && indexPath.row < picker->assetsGroups().size()) {
    cell->setAssetsGroup(*picker->assetsGroups()[indexPath.row]);
  }
  return cell;
}

std::optional<double> SimAlbumsListVC::heightForRow(ui::TableView& /*tableView*/, ui::IndexPath /*indexPath*/) {
  return kRowHeight;
}

void SimAlbumsListVC::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Deselected at once, so no row stays highlighted when the user comes back from the grid.
  tableView.deselectRow(indexPath, true);
  auto picker = imagePicker();
  if (!picker || indexPath.row >= picker->assetsGroups().size()) return;
  auto grid = std::make_shared<SimAssetsCollectionVC>();
  // Both are set before the push, since the grid reads the picker and the album when its view
  // loads, for its prompt, title, selection mode and library observer.
  grid->setImagePicker(picker);
  grid->setAssetsGroup(picker->assetsGroups()[indexPath.row]);
  if (auto navigation = navigationController()) navigation->pushViewController(grid, true);
}
