/*
 * Adapts the photo library to the picker's library interface. Each readAlbums makes a new library,
 * so the folder is scanned afresh, and turns every album into its name plus the files of its
 * photos, handed to done.
 */
#include "photolibrary/ImagePickerPhotoLibrary.h"

#include <memory>
#include <numeric>

#include "fnd/Error.h"
#include "fnd/Log.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "photolibrary/PhotoLibrary.h"

namespace photolibrary {

bool ImagePickerPhotoLibrary::isAccessible() const { return !PhotoLibrary::isAccessRefused(); }

void ImagePickerPhotoLibrary::readAlbums(std::function<void(std::vector<ui::ImagePickerAlbum>)> done) {
  auto albums = std::make_shared<std::vector<ui::ImagePickerAlbum>>();
  // The per-album and end callbacks both capture this same list through the shared_ptr.
  PhotoLibrary::make()->enumerateGroups(
      kGroupAll,
      [albums](const std::shared_ptr<AssetGroup>& group) {
        group->setFilter(AssetFilter::Photos);
        // Asks for indexes 0 to n-1, so every photo the filter keeps comes back in file-name
        // order.
        std::vector<std::size_t> indexes(group->numberOfAssets());
        std::iota(indexes.begin(), indexes.end(), std::size_t{0});
        ui::ImagePickerAlbum album{group->name(), {}};
        for (const auto& asset : group->assetsAtIndexes(indexes)) album.pictures.push_back(asset->file());
        albums->push_back(std::move(album));
      },
      [albums, done] { done(std::move(*albums)); },
      [done](const fnd::Error& error) {
        fnd::log("Error: " + error.description);
        // A refusal or any other failure gives the picker an empty list rather than leaving done
        // uncalled.
        done({});
      });
}

}  // namespace photolibrary
