#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/SimMulImagePickerDelegate.h"
#include "media/SimPhotoBrowser.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationController.h"
#include "ui/PopoverController.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class PopoverController;
class ViewController;
}  // namespace ui

// The media kit's front door: a small object a screen makes, sets up and asks to offer the
// camera/album choice, to pick pictures (the system picker or the kit's multi-picker) and
// hand them back, or to open the photo browser over pictures or edit records. On a pad the
// system library opens in a popover under the host's top edge. Every call makes a new kit; there is no shared one. Pickers hold their
// delegate weakly: the multi-picker keeps the kit as its owner and takes it along when it
// goes; while the system picker is up the kit keeps itself alive, and lets go when that
// pick finishes or is cancelled; a browser it opened keeps it alive through its finish
// block. Main thread only.
class SimImagePickerKit : public std::enable_shared_from_this<SimImagePickerKit>,
                          public SimMulImagePickerDelegate,
                          public ui::ImagePickerControllerDelegate,
                          public ui::PopoverControllerDelegate {
 public:
  using Images = std::optional<std::vector<std::shared_ptr<gfx::Image>>>;

  static std::shared_ptr<SimImagePickerKit> instance();
  ~SimImagePickerKit() override;

  // The camera/album sheet in the top window; `select` hears 0 (camera) or 1 (album).
  static void showActionSheet(const std::string& title, std::function<void(long index)> select);

  // 0 the system camera, 2 the multi-picker, anything else the system photo library.
  long pickerType() const { return pickerType_; }
  void setPickerType(long type) { pickerType_ = type; }
  long maxPicCount() const { return maxPicCount_; }
  void setMaxPicCount(long count) { maxPicCount_ = count; }
  // Pictures the caller holds already; they count against maxPicCount.
  long currentCount() const { return currentCount_; }
  void setCurrentCount(long count) { currentCount_ = count; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  // The pick's pictures, or none when it was cancelled; called at most once per pick.
  void setFinishPickerWithImages(std::function<void(const Images&)> block) { finishPickerWithImages_ = std::move(block); }

  // What the browser shows; for the editing browser, edit records only.
  const std::vector<SimPhotoBrowser::Content>& imageContents() const { return imageContents_; }
  void setImageContents(std::vector<SimPhotoBrowser::Content> contents) { imageContents_ = std::move(contents); }
  std::size_t initIndex() const { return initIndex_; }
  void setInitIndex(std::size_t index) { initIndex_ = index; }
  // The browser's own changed flag when it closes.
  void setFinishImageBrowser(SimPhotoBrowser::FinishBlock block) { finishImageBrowser_ = std::move(block); }
  // The browser showImageBrowserInVC opened last, while it lives.
  std::shared_ptr<SimPhotoBrowser> photoBrowserVC() const { return photoBrowserVC_.lock(); }
  // The pad's popover of the last library pick, kept until the next one replaces it.
  const std::shared_ptr<ui::PopoverController>& popover() const { return popover_; }

  void showImagePickerInVC(const std::shared_ptr<ui::ViewController>& host);
  // Null when there is nothing to show.
  std::shared_ptr<SimPhotoBrowser> showImageBrowserInVC(const std::shared_ptr<ui::ViewController>& host);
  // Opens nothing unless every content is an edit record.
  void showImagewEditInVC(const std::shared_ptr<ui::ViewController>& host);
  // Pushed on the host's navigation stack when it has one, else presented from the host.
  static void innerShowBrowser(const std::shared_ptr<SimPhotoBrowser>& browser,
                               const std::shared_ptr<ui::ViewController>& host);

  void simImagePickerDidFinishPickerWithAssets(SimMulImagePickerVC& picker,
                                              const std::vector<std::shared_ptr<photolibrary::Asset>>& assets) override;
  void simImagePickerDidCancel(SimMulImagePickerVC& picker) override;
  std::optional<bool> simImagePickerShouldSelectAsset(SimMulImagePickerVC& picker,
                                                     const photolibrary::Asset& asset) override;
  void didFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerResult& result) override;
  bool didCancel(ui::ImagePickerController& picker) override;
  void willShowViewController(ui::NavigationController& navigationController, ui::ViewController& controller,
                              bool animated) override;
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

 private:
  SimImagePickerKit() = default;
  void endPick() { pickKeepAlive_.reset(); }
  // The finish block of a browser the kit opens.
  SimPhotoBrowser::FinishBlock browserFinish();
  // Dismisses the system picker, or the popover that holds it.
  void dismissSystemPicker(ui::ImagePickerController& picker);

  long pickerType_ = 0;
  long maxPicCount_ = 1;
  long currentCount_ = 0;
  bool allowsEditing_ = false;
  std::function<void(const Images&)> finishPickerWithImages_;
  std::vector<SimPhotoBrowser::Content> imageContents_;
  std::size_t initIndex_ = 0;
  SimPhotoBrowser::FinishBlock finishImageBrowser_;
  std::weak_ptr<SimPhotoBrowser> photoBrowserVC_;
  std::shared_ptr<ui::PopoverController> popover_;
  std::shared_ptr<SimImagePickerKit> pickKeepAlive_;
};
