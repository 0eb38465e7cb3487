#pragma once
#include <memory>
#include <vector>

#include "ui/ImagePickerLibrary.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace ui {

class ImagePickerController;

// The photo library's album list, under the grid of its first album: the albums arrive
// from the installed library after the view loads, and the first one's grid is pushed at
// once, without animation, so the user starts in the grid and comes back here by its back
// button. A row reads "name (count)"; a tap opens that album's grid. "取消" cancels.
class ImagePickerAlbumsViewController : public ViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
 public:
  static constexpr double kRowHeight = 55;

  // The picker that shows it (its navigation controller), or null.
  std::shared_ptr<ImagePickerController> picker() const;
  const std::vector<ImagePickerAlbum>& albums() const { return albums_; }
  const std::shared_ptr<TableView>& tableView() const { return table_; }

  void viewDidLoad() override;
  std::size_t numberOfRows(TableView&, std::size_t section) override;
  std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) override;
  void didSelectRow(TableView& table, IndexPath indexPath) override;

 private:
  void showAlbums(std::vector<ImagePickerAlbum> albums);

  std::shared_ptr<TableView> table_;
  std::vector<ImagePickerAlbum> albums_;
};

}  // namespace ui
