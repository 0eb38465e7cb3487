/*
 * Lists the albums of the installed library, one table row per album, and pushes a grid for the
 * album the user taps. viewDidLoad builds the table and asks the library for its albums. The
 * callback holds the controller weakly, so a controller released before the albums arrive ignores
 * them. showAlbums trims the list for the saved-photos source and reloads the table. If this
 * screen is still on top, it also pushes the first album's grid without animation.
 */
#include "ui/ImagePickerAlbumsViewController.h"

#include <string>

#include "ui/ImagePickerController.h"
#include "ui/ImagePickerGridViewController.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

namespace ui {

std::shared_ptr<ImagePickerController> ImagePickerAlbumsViewController::picker() const {
  return std::dynamic_pointer_cast<ImagePickerController>(navigationController());
}

void ImagePickerAlbumsViewController::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::whiteColor());
  setTitle("照片");
  // Held weakly so the table, the cancel item and the library callback do not keep the controller
  // alive.
  std::weak_ptr<ImagePickerAlbumsViewController> weak = sharedAs<ImagePickerAlbumsViewController>();
  navigationItem()->setRightBarButtonItem(ImagePickerController::cancelItem(weak));
  table_ = std::make_shared<TableView>(root->bounds());
  table_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  table_->setRowHeight(kRowHeight);
  table_->setDataSource(weak);
  table_->setDelegate(weak);
  root->addSubview(table_);

  auto library = ImagePickerController::library();
  // Without an installed library no albums are read and the table stays empty.
  if (!library) return;
  library->readAlbums([weak](std::vector<ImagePickerAlbum> albums) {
    if (auto self = weak.lock()) self->showAlbums(std::move(albums));
  });
}

void ImagePickerAlbumsViewController::showAlbums(std::vector<ImagePickerAlbum> albums) {
  auto p = picker();
  // The saved-photos source lists the saved photos alone.
  if (p && p->sourceType() == ImagePickerSourceType::SavedPhotosAlbum && albums.size() > 1) albums.resize(1);
  albums_ = std::move(albums);
  table_->reloadData();
  // The grid is pushed only while this screen is on top, so albums that arrive after the user
  // moved elsewhere push nothing.
  if (albums_.empty() || !p || p->topViewController().get() != this) return;
  p->pushViewController(std::make_shared<ImagePickerGridViewController>(albums_[0].name, albums_[0].pictures), false);
}

std::size_t ImagePickerAlbumsViewController::numberOfRows(TableView&, std::size_t) { return albums_.size(); }

std::shared_ptr<TableViewCell> ImagePickerAlbumsViewController::cellForRow(TableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell("AlbumCell");
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "AlbumCell");
  // at() throws for a row past the albums.
  const auto& album = albums_.at(indexPath.row);
  cell->textLabel()->setText(album.name + " (" + std::to_string(album.pictures.size()) + ")");
  cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void ImagePickerAlbumsViewController::didSelectRow(TableView& table, IndexPath indexPath) {
  table.deselectRow(indexPath, true);
  auto p = picker();
  // A row past the current albums is ignored.
  if (!p || indexPath.row >= albums_.size()) return;
  const auto& album = albums_[indexPath.row];
  p->pushViewController(std::make_shared<ImagePickerGridViewController>(album.name, album.pictures), true);
}

}  // namespace ui
