#pragma once
#include <memory>
#include <optional>
#include <vector>

namespace photolibrary {
class Asset;
}  // namespace photolibrary
class SimMulImagePickerVC;

// Held weakly by the multi-image picker, which it hears from. Every method may be left
// out: the picker then does nothing for a finish or a cancel, and the grid's own limits
// decide a selection.
class SimMulImagePickerDelegate {
 public:
  virtual ~SimMulImagePickerDelegate() = default;
  // The selection, or without multiple selection the one tapped asset.
  virtual void simImagePickerDidFinishPickerWithAssets(SimMulImagePickerVC& /*picker*/,
                                                      const std::vector<std::shared_ptr<photolibrary::Asset>>& /*assets*/) {}
  virtual void simImagePickerDidCancel(SimMulImagePickerVC& /*picker*/) {}
  // None: not answered here.
  virtual std::optional<bool> simImagePickerShouldSelectAsset(SimMulImagePickerVC& /*picker*/,
                                                             const photolibrary::Asset& /*asset*/) {
    return std::nullopt;
  }
};
