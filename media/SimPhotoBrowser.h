#pragma once
#include <climits>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "kit/SimBaseVC.h"
#include "ui/NavigationBar.h"
#include "ui/ScrollView.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace photolibrary {
class Asset;
}  // namespace photolibrary
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Toolbar;
enum class StatusBarStyle;
}  // namespace ui
class SimButton;
class SimImageEditModel;
class SimPhotoModel;
class SimZoomImagelView;

// Pictures full screen, one zoomable page each, paged sideways with a 20-point black gap
// between them. Only the pages of the visible range exist, and only the models of the shown
// picture and its two neighbours keep their images; the rest load again when they come back.
//
// Switches, set before the view loads: saving (on; a long press on a loaded picture offers
// "保存到相册"), deleting and editing (off; buttons under the picture, the edit button for
// edit records only) and select mode (off; a check mark in the navigation bar and a finish
// button in a toolbar, which a single tap shows and hides). Without select mode the bars
// and the status bar stay hidden and a single tap closes the browser.
//
// It works pushed (it styles the navigation bar and puts the bar's look back when popped)
// or presented alone. `didFinishBrowser` hears, when the browser closes itself, whether a
// picture was deleted or edited. Main thread.
class SimPhotoBrowser : public SimBaseVC, public ui::ScrollViewDelegate {
 public:
  // One picture in the caller's form. A string that is no URL, and a null entry, show the
  // error picture.
  using Content = std::variant<std::shared_ptr<SimPhotoModel>, std::shared_ptr<ui::ImageView>, std::string,
                               std::shared_ptr<const gfx::Image>, std::shared_ptr<photolibrary::Asset>,
                               std::shared_ptr<SimImageEditModel>>;
  using IndexBlock = std::function<void(SimPhotoBrowser& browser, std::size_t index)>;
  using FinishBlock = std::function<void(SimPhotoBrowser& browser, bool changed)>;
  using SelectedBlock = std::function<bool(SimPhotoBrowser& browser, std::size_t index)>;
  using SelectionChangeBlock = std::function<bool(SimPhotoBrowser& browser, std::size_t index, bool selected)>;
  using CountBlock = std::function<long(SimPhotoBrowser& browser)>;

  static constexpr double kPadding = 10;
  static constexpr double kActionButtonSide = 50;
  static constexpr double kActionButtonBottomMargin = 20;
  static constexpr double kActionButtonCentreOffset = 30;
  static constexpr double kBarsDuration = 0.35;
  static constexpr long kNoDeleteIndex = LONG_MAX;
  static constexpr std::size_t kNoPageIndex = std::numeric_limits<std::size_t>::max();
  static constexpr const char* kSaveTitle = "保存到相册";

  SimPhotoBrowser();
  // Shows `contents` from the picture at `index` (clamped to the last one).
  SimPhotoBrowser(std::vector<Content> contents, std::size_t index);
  ~SimPhotoBrowser() override;

  const std::vector<Content>& imageContents() const { return imageContents_; }
  // One slot per picture: its model once made, null while empty.
  const std::vector<std::shared_ptr<SimPhotoModel>>& photoModels() const { return photoModels_; }
  std::size_t currentPageIndex() const { return currentPageIndex_; }

  bool enableSave() const { return enableSave_; }
  void setEnableSave(bool enable) { enableSave_ = enable; }
  bool enableDelete() const { return enableDelete_; }
  void setEnableDelete(bool enable) { enableDelete_ = enable; }
  bool enableEdit() const { return enableEdit_; }
  void setEnableEdit(bool enable) { enableEdit_ = enable; }
  bool enableSelect() const { return enableSelect_; }
  void setEnableSelect(bool enable) { enableSelect_ = enable; }
  // The pages' background; none gives black. Pages already shown take it too, since a caller
  // that opens the browser and then colours it would otherwise keep its first page black.
  const std::optional<gfx::Color>& zoomScrollViewBgColor() const { return zoomScrollViewBgColor_; }
  void setZoomScrollViewBgColor(std::optional<gfx::Color> color);

  // Runs whenever a page is taken as the shown one: at each change of page and at every
  // layout pass of the view.
  void setWillShowPageIndex(IndexBlock block) { willShowPageIndex_ = std::move(block); }
  void setDidFinishBrowser(FinishBlock block) { didFinishBrowser_ = std::move(block); }
  // Select mode: whether a picture is selected, a request to change that (true when it
  // changed) and the number selected.
  void setIsSelectedForIndex(SelectedBlock block) { isSelectedForIndex_ = std::move(block); }
  void setSelectedStatusChanged(SelectionChangeBlock block) { selectedStatusChanged_ = std::move(block); }
  void setAllSelectCount(CountBlock block) { allSelectCount_ = std::move(block); }

  // The picture whose removal waits for the end of a scroll; kNoDeleteIndex when none.
  long deleteIndex() const { return deleteIndex_; }

  void setCurrentPhotoIndex(std::size_t index);
  void setInitialPageIndex(std::size_t index) { setCurrentPhotoIndex(index); }
  void reloadData();
  // Gives the current page a fresh model (after its picture was edited).
  void reloadCurrentPage();
  // The model of a picture, made on first use; null out of range and for an entry that
  // makes none.
  std::shared_ptr<SimPhotoModel> photoAtIndex(std::size_t index);

  // An index outside the list does nothing.
  void jumpToPageAtIndex(std::size_t index, bool animated);
  void showPreviousPhotoAnimated(bool animated);
  void showNextPhotoAnimated(bool animated);
  void gotoPreviousPage() { showPreviousPhotoAnimated(false); }
  void gotoNextPage() { showNextPhotoAnimated(false); }

  void showControls(bool show, bool animated);
  bool controlsShown() const { return controlsShown_; }
  void deletePhotoAtIndex(std::size_t index);
  void doQuitVC();

  // Select mode only: the caller's answer, or false; outside select mode nothing changes.
  bool photoIsSelectedAtIndex(std::size_t index);
  void setPhotoSelected(bool selected, std::size_t index);

  // What the page blocks and the buttons run.
  void singleTapOnImageView();
  void longOnImageView(SimZoomImagelView& page);
  void clickDeleteBtn();
  void clickEditBtn();
  void selecteBtnClick();
  void doFinishSelect();

  // The views, for whoever checks what shows.
  const std::shared_ptr<ui::ScrollView>& pagingScrollView() const { return pagingScrollView_; }
  const std::vector<std::shared_ptr<SimZoomImagelView>>& visiblePages() const { return visiblePages_; }
  std::shared_ptr<SimZoomImagelView> pageAtIndex(std::size_t index) const;
  const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
  const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
  const std::shared_ptr<ui::Button>& finishButton() const { return finishButton_; }
  const std::shared_ptr<SimButton>& selectButton() const { return selectButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

 private:
  std::weak_ptr<SimPhotoBrowser> weakSelf();
  gfx::Rect pageFrameForIndex(std::size_t index) const;
  gfx::Size contentSizeForPagingScrollView() const;
  gfx::Rect toolbarFrame() const;
  void tilePages();
  void layoutVisiblePages();
  void willShowPageAtIndex(std::size_t index);
  void loadNeighboursOf(std::size_t index);
  void updateActionButtons(const std::shared_ptr<SimPhotoModel>& model);
  void layoutActionButtons();
  void photoDidFinishLoading(const void* model);
  void buildSelectBars();
  void updateFinishButton();
  void styleNavigationBar();
  void deleteCurrentPhoto();
  void saveImage(std::shared_ptr<const gfx::Image> image);

  std::vector<Content> imageContents_;
  std::vector<std::shared_ptr<SimPhotoModel>> photoModels_;
  std::size_t currentPageIndex_ = 0;
  std::size_t previousPageIndex_ = kNoPageIndex;
  bool enableSave_ = true;
  bool enableDelete_ = false;
  bool enableEdit_ = false;
  bool enableSelect_ = false;
  std::optional<gfx::Color> zoomScrollViewBgColor_;
  IndexBlock willShowPageIndex_;
  FinishBlock didFinishBrowser_;
  SelectedBlock isSelectedForIndex_;
  SelectionChangeBlock selectedStatusChanged_;
  CountBlock allSelectCount_;
  long deleteIndex_ = kNoDeleteIndex;

  bool changed_ = false;
  bool controlsShown_ = false;
  bool modelsMade_ = false;
  gfx::Rect previousLayoutBounds_;
  std::shared_ptr<ui::ScrollView> pagingScrollView_;
  std::vector<std::shared_ptr<SimZoomImagelView>> visiblePages_;
  std::shared_ptr<ui::Button> deleteButton_;
  std::shared_ptr<ui::Button> editButton_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::Button> finishButton_;
  std::shared_ptr<SimButton> selectButton_;
  fnd::ObserverToken finishToken_;

  // The navigation bar and status bar as found, put back when popped.
  std::optional<ui::NavigationBar::Look> savedBarLook_;
  std::optional<ui::StatusBarStyle> savedStatusBarStyle_;
};
