#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "imagefilters/PerspectiveWarp.h"
#include "imagefilters/RectangleDetector.h"
#include "kit/SimBaseVC.h"
#include "media/PixToolClass.h"
#include "ui/ScrollView.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
}
class PixImageToolBase;
class SimImageEditModel;

// The image editor over one edit record: the processed picture in a zoomable area and a
// bottom menu of "原图" (back to the original), "增强" (enhance), "裁剪" (crop tool) and "旋转"
// (rotate tool). Browsing shows the menu and "完成"; while a tool is current the menu slides
// away and "应用" applies the tool. What was applied stays in the record whichever way the
// editor is left; `finishEdit` hears once whether it was left with "完成" (true) or "取消".
//
// The scroll area zooms the image view, whose bounds stay the picture's size, so a pinch
// zooms the picture between the fitting zoom and its limits; after every zoom step the
// picture is centred in the area while smaller than it.
class SimImageEditorVC : public SimBaseVC, public ui::ScrollViewDelegate {
 public:
  using FinishEdit = std::function<void(SimImageEditorVC& editor, bool done)>;

  static constexpr double kMenuHeight = 50;

  explicit SimImageEditorVC(std::shared_ptr<SimImageEditModel> editModel);
  ~SimImageEditorVC() override;

  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_; }
  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  std::shared_ptr<ui::View> menuView() const { return menuView_; }
  std::shared_ptr<SimImageEditModel> editModel() const { return editModel_; }
  void setFinishEdit(FinishEdit block) { finishEdit_ = std::move(block); }
  bool hasFinishEdit() const { return static_cast<bool>(finishEdit_); }
  std::shared_ptr<PixImageToolBase> currentTool() const { return currentTool_; }
  std::shared_ptr<ui::Button> menuButton(int tag) const;

  // What a tool does as it starts: both limits at 0.95 × the fitting zoom and the zoom taken
  // there, animated, so the picture holds still with a margin around it.
  void holdZoomForTool();

  // Main queue, later: the image view keeps its origin and takes zoom × picture size.
  void resetImageViewFrame();
  // Main queue, later: the limits fit the picture into the area and the zoom goes to the minimum.
  void resetZoomScaleWithAnimate(bool animated);
  // Main queue, later: the processed picture shows again at the fitting zoom.
  void restoreImageView();

  void clickMenuBtn(int tag);
  // Nothing while a tool is current.
  void beginToolWithClass(const std::optional<PixToolClass>& toolClass);
  void setCurrentTool(std::shared_ptr<PixImageToolBase> tool);
  void applyEditStatus();
  void cancelEditStatus();
  void cancelEditVC();
  void finishEditVC();

  // The enhancement: each pixel divided by a blur of radius 50 around it (a flat-field
  // correction that evens out lighting), then contrast at factor 1, which changes nothing.
  static std::shared_ptr<gfx::Image> enhancedImage(const gfx::Image& image);
  // Brightness 0, contrast 1.14, saturation 0: a grey, firmer copy. No flow calls it.
  static std::shared_ptr<gfx::Image> filteredImageUsingEnhanceFilterOnImage(const gfx::Image& image);
  const imagefilters::RectangleDetector& highAccuracyRectangleDetector();
  // The rectangle with the longest top plus left edge; the earlier one on a tie.
  static std::optional<imagefilters::Quadrilateral> biggestRectangleInRectangles(
      const std::vector<imagefilters::Quadrilateral>& rectangles);
  static std::shared_ptr<gfx::Image> correctPerspectiveForImage(const gfx::Image& image,
                                                                const imagefilters::Quadrilateral& feature);

  std::string UMengAnalyticsTitle() const { return "图片编辑"; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
  void scrollViewDidZoom(ui::ScrollView&) override;

 private:
  void setupMenuViews();
  void updateEffectBtnStatus();
  void updateMenuPositionWithEditting(bool editing);
  void updateNavBarItemWithEditting(bool editing);
  void doEnhance();
  void quitEditVC(bool done);
  void centreImageView();
  gfx::Size pictureSize() const;
  std::weak_ptr<SimImageEditorVC> weakSelf();

  std::shared_ptr<SimImageEditModel> editModel_;
  FinishEdit finishEdit_;
  std::shared_ptr<PixImageToolBase> currentTool_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::View> menuView_;
  std::vector<std::shared_ptr<ui::Button>> menuButtons_;
  std::optional<imagefilters::RectangleDetector> rectangleDetector_;
};
