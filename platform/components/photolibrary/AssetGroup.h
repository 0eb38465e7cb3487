#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "photolibrary/PhotoLibraryScan.h"

namespace photolibrary {

class Asset;
class PhotoLibrary;

enum class AssetFilter { All, Photos, Videos };

// One album of the photo library as the library last scanned it: its name, kind, address
// and files, seen through a filter (all by default). It keeps its library alive.
class AssetGroup {
 public:
  AssetGroup(std::shared_ptr<PhotoLibrary> library, AlbumEntry album);

  const std::string& name() const { return album_.name; }
  unsigned type() const { return album_.type; }
  const std::string& url() const { return album_.url; }
  AssetFilter filter() const { return filter_; }
  void setFilter(AssetFilter filter) { filter_ = filter; }

  // The number of assets the filter lets through.
  std::size_t numberOfAssets() const;
  // The assets at the indexes among those the filter lets through (file-name order), in
  // the order asked; an index past the end is left out.
  std::vector<std::shared_ptr<Asset>> assetsAtIndexes(const std::vector<std::size_t>& indexes) const;

 private:
  std::vector<const AssetEntry*> filtered() const;

  std::shared_ptr<PhotoLibrary> library_;
  AlbumEntry album_;
  AssetFilter filter_ = AssetFilter::All;
};

}  // namespace photolibrary
