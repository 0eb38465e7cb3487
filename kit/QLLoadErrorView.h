#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ImageView;
class Label;
}  // namespace ui
class SimButton;

// A load-failure panel: the "empty_loadError" picture, a message and a "重新加载" button
// that runs btnClickBlock, as one block centred vertically in the panel. Sizes follow the
// screen's width (n × width / 375, rounded up). The picture and the button are centred on
// the panel's own bounds, so the panel can sit anywhere in its superview.
class QLLoadErrorView : public ui::View {
 public:
  static std::shared_ptr<QLLoadErrorView> initWithFrame(const gfx::Rect& frame);
  explicit QLLoadErrorView(const gfx::Rect& frame);

  const std::shared_ptr<ui::View>& errorView() const { return errorView_; }
  const std::shared_ptr<ui::ImageView>& showImgV() const { return showImgV_; }
  const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }
  const std::shared_ptr<SimButton>& reloadBtn() const { return reloadBtn_; }
  void setBtnClickBlock(std::function<void()> block) { btnClickBlock_ = std::move(block); }
  const std::string& errorString() const { return errorString_; }
  // An empty text keeps the message shown.
  void setErrorString(const std::string& text);
  // Kept only; the picture is fixed.
  const std::shared_ptr<const gfx::Image>& errorImage() const { return errorImage_; }
  void setErrorImage(std::shared_ptr<const gfx::Image> image) { errorImage_ = std::move(image); }

  std::string className() const override { return "QLLoadErrorView"; }

 private:
  void initWithSubViews();
  void reloadButtonClicked();

  std::shared_ptr<ui::View> errorView_;
  std::shared_ptr<ui::ImageView> showImgV_;
  std::shared_ptr<ui::Label> infoLabel_;
  std::shared_ptr<SimButton> reloadBtn_;
  std::function<void()> btnClickBlock_;
  std::string errorString_;
  std::shared_ptr<const gfx::Image> errorImage_;
};
