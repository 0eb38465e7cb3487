#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "kit/SimCommonCell.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace photolibrary {
class AssetGroup;
}  // namespace photolibrary
namespace ui {
class ImageView;
}  // namespace ui

// One album row of the picker's album list: the album's newest thumbnail in a square at
// the left, its name and "(count)" after it. A long name gives way so the count always
// stays in the row. The cell shows an album; it does not keep it.
class SimAlbumCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "AlbumCell";
  static constexpr double kThumbnailSide = 55;
  static constexpr double kLabelGap = 10;
  static constexpr double kRightMargin = 10;

  static std::shared_ptr<SimAlbumCell> make(std::string reuseIdentifier = kReuseIdentifier);
  using SimCommonCell::SimCommonCell;

  const std::shared_ptr<ui::ImageView>& thumbnailView() const { return thumbnailView_; }

  void setAssetsGroup(const photolibrary::AssetGroup& group);
  // The empty album's picture: two stacked picture outlines on a pale ground.
  static std::shared_ptr<gfx::Image> placeholderImageWithSize(gfx::Size size);

  void layoutSubviews() override;
  std::string className() const override { return "SimAlbumCell"; }

 private:
  void setUp();

  std::shared_ptr<ui::ImageView> thumbnailView_;
};
