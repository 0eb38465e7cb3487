/*
 * Offers the camera/album sheet, opens one of three pickers chosen by pickerType_, and opens the
 * photo browser. Each picker delegate callback becomes one call of finishPickerWithImages_, made
 * before the picker is dismissed. Every such callback first takes a strong hold of the kit so it
 * survives the dismiss that follows. The system-picker endings also call endPick, dropping the
 * self-hold that showImagePickerInVC set when presenting.
 */
#include "media/SimImagePickerKit.h"

#include <algorithm>
#include <variant>

#include "core/util/Window+SimCategory.h"
#include "fnd/Log.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/SimActionSheet.h"
#include "kit/SimAlertView.h"
#include "kit/SimLoading.h"
#include "media/SimImageEditModel.h"
#include "media/SimMulImagePickerVC.h"
#include "photolibrary/Asset.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

std::shared_ptr<SimImagePickerKit> SimImagePickerKit::instance() {
  // The constructor is private, so std::make_shared cannot reach it; a plain new wrapped in
  // shared_ptr gives the object that shared_from_this needs.
  return std::shared_ptr<SimImagePickerKit>(new SimImagePickerKit());
}

SimImagePickerKit::~SimImagePickerKit() { fnd::log("dealloc"); }

void SimImagePickerKit::showActionSheet(const std::string& title, std::function<void(long index)> select) {
  auto sheet = SimActionSheet::initWithTitle(title);
  // The sheet is told of two buttons; any index past 1 gets the last title.
  sheet->setTotalBtnCount([] { return 2; });
  sheet->setBtnTextColorForIndex([](long) { return gfx::Color::rgb(82, 82, 82); });
  sheet->setBtnTitleForIndex([](long index) -> std::string {
    if (index == 0) return "拍照";
    if (index == 1) return "从手机相册选择";
    return "取消";
  });
  // Index 2 is swallowed, so `select` hears only 0 and 1.
  sheet->setClickOnIndex([select = std::move(select)](long index) {
    if (index != 2 && select) select(index);
  });
  // With no top window the sheet is not shown and `select` is never called.
  if (auto window = getTopWindow()) sheet->showInView(window);
}

void SimImagePickerKit::showImagePickerInVC(const std::shared_ptr<ui::ViewController>& host) {
  if (!host) return;
  if (pickerType_ == 2) {
    auto picker = SimMulImagePickerVC::make();
    // A negative count is clamped to 0 before the unsigned cast, which would otherwise wrap to a
    // huge limit.
    picker->setMaximumNumberOfSelection(static_cast<std::size_t>(std::max(0L, maxPicCount_)));
    picker->setAllowsMultipleSelection(true);
    picker->setDelegate(weak_from_this());
    picker->setFilterType(1);
    // The picker keeps the kit, so a picker that goes without a result (its host went)
    // takes the kit along.
    picker->setOwner(shared_from_this());
    host->presentViewController(picker, true);
    return;
  }
  // Type 0 is the camera; any value other than 0 and 2 arrives here as the photo library.
  bool camera = pickerType_ == 0;
  auto source = camera ? ui::ImagePickerSourceType::Camera : ui::ImagePickerSourceType::PhotoLibrary;
  // An unavailable source ends with an alert: no callback runs and the kit takes no hold on
  // itself.
  if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
    SimAlertView::initWithTitle("提示", camera ? "该设备没有摄像头" : "未能连接到图片库", {"确认"})->show();
    return;
  }
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->navigationBar()->setTranslucent(false);
  picker->navigationBar()->setTintColor(gfx::Color::whiteColor());
  picker->setDelegate(weak_from_this());
  picker->setSourceType(source);
  picker->setAllowsEditing(allowsEditing_);
  // Held until didFinishPicking, didCancel or the popover's dismissal calls endPick.
  pickKeepAlive_ = shared_from_this();
  if (ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad && !camera) {
    // A popover from an earlier pick is closed without animation before it is replaced.
    if (popover_) popover_->dismissPopover(false);
    popover_ = std::make_shared<ui::PopoverController>(picker);
    popover_->setDelegate(weak_from_this());
    // Anchored on a strip 100 points high across the host view's full width at its top.
    popover_->presentPopoverFromRect({0, 0, host->view()->bounds().width(), 100}, *host->view(), true);
    return;
  }
  host->presentViewController(picker, true);
}

std::shared_ptr<SimPhotoBrowser> SimImagePickerKit::showImageBrowserInVC(const std::shared_ptr<ui::ViewController>& host) {
  // photoBrowserVC_ holds the browser only weakly.
  if (imageContents_.empty() || !host) return nullptr;
  auto browser = std::make_shared<SimPhotoBrowser>(imageContents_, initIndex_);
  photoBrowserVC_ = browser;
  browser->setDidFinishBrowser(browserFinish());
  innerShowBrowser(browser, host);
  return browser;
}

void SimImagePickerKit::showImagewEditInVC(const std::shared_ptr<ui::ViewController>& host) {
  // all_of is true on an empty list, so empty contents still open an editing browser.
  bool allRecords = std::all_of(imageContents_.begin(), imageContents_.end(), [](const auto& content) {
    return std::holds_alternative<std::shared_ptr<SimImageEditModel>>(content);
  });
  if (!allRecords || !host) return;
  auto browser = std::make_shared<SimPhotoBrowser>(imageContents_, initIndex_);
  browser->setEnableEdit(true);
  browser->setEnableDelete(true);
  browser->setDidFinishBrowser(browserFinish());
  innerShowBrowser(browser, host);
}

SimPhotoBrowser::FinishBlock SimImagePickerKit::browserFinish() {
  // Holds the kit while the browser is up.
  return [kit = shared_from_this()](SimPhotoBrowser& browser, bool changed) {
    if (kit->finishImageBrowser_) kit->finishImageBrowser_(browser, changed);
  };
}

void SimImagePickerKit::innerShowBrowser(const std::shared_ptr<SimPhotoBrowser>& browser,
                                         const std::shared_ptr<ui::ViewController>& host) {
  if (auto navigation = host->navigationController()) {
    navigation->pushViewController(browser, true);
  } else {
    host->presentViewController(browser, true);
  }
}

void SimImagePickerKit::simImagePickerDidFinishPickerWithAssets(
    SimMulImagePickerVC& picker, const std::vector<std::shared_ptr<photolibrary::Asset>>& /*assets*/) {
  // Keeps the kit alive through the dismiss at the end, even if the picker, its owner, lets go of
  // it there.
  auto keep = shared_from_this();
  // The picker's whole selection, as full-screen pictures; one that does not decode is
  // left out. An empty selection calls nothing back (the finish buttons are off then).
  const auto& selected = picker.selectedAssets();
  std::vector<std::shared_ptr<gfx::Image>> images;
  // The report fires inside the loop on the last asset, after that asset's image is added: with
  // three assets and one that fails to decode, the callback gets two images, once.
  for (std::size_t walked = 0; walked < selected.size(); ++walked) {
    if (auto image = selected[walked]->fullScreenImage()) images.push_back(image);
    if (walked + 1 == selected.size() && finishPickerWithImages_) finishPickerWithImages_(images);
  }
  picker.dismissViewController(true);
}

void SimImagePickerKit::simImagePickerDidCancel(SimMulImagePickerVC& picker) {
  auto keep = shared_from_this();
  if (finishPickerWithImages_) finishPickerWithImages_(std::nullopt);
  picker.dismissViewController(true);
}

std::optional<bool> SimImagePickerKit::simImagePickerShouldSelectAsset(SimMulImagePickerVC& picker,
                                                                       const photolibrary::Asset& /*asset*/) {
  // Allows a pick while the selection is below the room left: with max 9 and 3 held, up to 6 can
  // be selected; the seventh is refused with a notice.
  if (static_cast<long>(picker.selectedAssets().size()) < maxPicCount_ - currentCount_) return true;
  SimLoading::showLoadingType(3, "最多只能添加" + std::to_string(maxPicCount_) + "张图片");
  return false;
}

void SimImagePickerKit::didFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerResult& result) {
  auto keep = shared_from_this();
  // The edited image when editing is on, else the original.
  auto image = allowsEditing_ ? result.editedImage : result.originalImage;
  if (finishPickerWithImages_) {
    // A missing image reports an empty list rather than nullopt, so the caller can tell it apart
    // from a cancel.
    finishPickerWithImages_(image ? Images{{image}} : Images{std::vector<std::shared_ptr<gfx::Image>>{}});
  }
  dismissSystemPicker(picker);
  endPick();
}

void SimImagePickerKit::dismissSystemPicker(ui::ImagePickerController& picker) {
  // A popover pick is closed by dismissing the popover itself, without animation, and the kit
  // stops holding it.
  if (popover_) {
    popover_->dismissPopover(false);
    popover_.reset();
  } else {
    picker.dismissViewController(true);
  }
}

bool SimImagePickerKit::didCancel(ui::ImagePickerController& picker) {
  auto keep = shared_from_this();
  // Cancel reports nullopt, then dismisses and drops the self-hold just like a finished pick.
  if (finishPickerWithImages_) finishPickerWithImages_(std::nullopt);
  dismissSystemPicker(picker);
  endPick();
  return true;
}

void SimImagePickerKit::willShowViewController(ui::NavigationController& navigationController,
                                               ui::ViewController& /*controller*/, bool /*animated*/) {
  auto* picker = dynamic_cast<ui::ImagePickerController*>(&navigationController);
  // Only library pickers get the light status bar; camera pickers are left as they are.
  if (picker && picker->sourceType() == ui::ImagePickerSourceType::PhotoLibrary) {
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent, false);
  }
}

void SimImagePickerKit::popoverControllerDidDismissPopover(ui::PopoverController& /*popover*/) {
  // Reported to no one, and the popover stays held until the next library pick; only the
  // kit's hold on itself ends, since no picker result can come any more.
  endPick();
}
