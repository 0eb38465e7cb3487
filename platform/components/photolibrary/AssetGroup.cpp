/*
 * Holds one scanned album together with its library, and answers counts and asset look-ups through
 * the current filter. Both public calls rebuild the filtered list from the album each time, so a
 * setFilter takes effect on the next call.
 */
#include "photolibrary/AssetGroup.h"

#include <utility>

#include "photolibrary/Asset.h"

namespace photolibrary {

AssetGroup::AssetGroup(std::shared_ptr<PhotoLibrary> library, AlbumEntry album)
    : library_(std::move(library)), album_(std::move(album)) {}

std::vector<const AssetEntry*> AssetGroup::filtered() const {
  std::vector<const AssetEntry*> kept;
  for (const auto& entry : album_.assets) {
    // With Photos this keeps entries of type Photo; with Videos the left side is false, so it
    // keeps every entry that is not a photo.
    if (filter_ == AssetFilter::All || (filter_ == AssetFilter::Photos) == (entry.type == AssetType::Photo)) {
      kept.push_back(&entry);
    }
  }
  return kept;
}

std::size_t AssetGroup::numberOfAssets() const { return filtered().size(); }

std::vector<std::shared_ptr<Asset>> AssetGroup::assetsAtIndexes(const std::vector<std::size_t>& indexes) const {
  const auto kept = filtered();
  std::vector<std::shared_ptr<Asset>> assets;
  for (std::size_t index : indexes) {
    if (index < kept.size()) assets.push_back(std::make_shared<Asset>(library_, *kept[index]));
  }
  return assets;
}

}  // namespace photolibrary
