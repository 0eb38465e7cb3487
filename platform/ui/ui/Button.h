#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Control.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class Label;
class ImageView;

enum class ButtonType { Custom, System };

// A control that shows a title and an image side by side (image first), and a background
// image behind them, each chosen per control state: a value set for the exact state wins,
// then the normal state's. The image and title are centred as a group in the content
// rect (bounds less contentEdgeInsets) by the content alignments; the title and image
// insets then shift each on its own: half their difference for centred content, the
// leading inset for content aligned to an edge.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
  static std::shared_ptr<Button> make(ButtonType type, const gfx::Rect& frame = {}) {
    return std::make_shared<Button>(type, frame);
  }

  ButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, unsigned state = ControlStateNormal);
  std::optional<std::string> titleForState(unsigned state) const;
  // Shown instead of the plain title in the states it applies to (the same fallback),
  // with the title colour under the colours it leaves out.
  void setAttributedTitle(std::optional<gfx::AttributedString> title, unsigned state = ControlStateNormal);
  std::optional<gfx::AttributedString> attributedTitleForState(unsigned state) const;
  void setTitleColor(std::optional<gfx::Color> color, unsigned state = ControlStateNormal);
  gfx::Color titleColorForState(unsigned state) const;
  void setImage(std::shared_ptr<const gfx::Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<const gfx::Image> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<const gfx::Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<const gfx::Image> backgroundImageForState(unsigned state) const;

  // What shows in the current state.
  std::string currentTitle() const;
  gfx::Color currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<const gfx::Image> currentImage() const { return imageForState(state()); }
  std::shared_ptr<const gfx::Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(gfx::EdgeInsets e) { contentInsets_ = e; setNeedsLayout(); }
  gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(gfx::EdgeInsets e) { titleInsets_ = e; setNeedsLayout(); }
  gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(gfx::EdgeInsets e) { imageInsets_ = e; setNeedsLayout(); }
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool a) { adjustsImageWhenHighlighted_ = a; }

  // Made on first use; its font and line settings are the button's to change.
  const std::shared_ptr<Label>& titleLabel();
  const std::shared_ptr<ImageView>& imageView();

  // Where the parts go in the given bounds.
  gfx::Rect contentRectForBounds(const gfx::Rect& bounds) const;
  gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) const;
  gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) const;

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void layoutSubviews() override;
  void stateDidChange() override;
  void tintColorDidChange() override { updateParts(); }
  std::string className() const override { return "Button"; }

 private:
  template <class T>
  static std::optional<T> forState(const std::map<unsigned, T>& values, unsigned state);
  gfx::Size titleSize() const;
  gfx::Size imageSize() const;
  void layoutParts(const gfx::Rect& content, gfx::Rect* title, gfx::Rect* image) const;
  void updateParts();

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, gfx::AttributedString> attributedTitles_;
  std::map<unsigned, gfx::Color> titleColors_;
  std::map<unsigned, std::shared_ptr<const gfx::Image>> images_;
  std::map<unsigned, std::shared_ptr<const gfx::Image>> backgrounds_;
  gfx::EdgeInsets contentInsets_;
  gfx::EdgeInsets titleInsets_;
  gfx::EdgeInsets imageInsets_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<ImageView> backgroundView_;
  bool adjustsImageWhenHighlighted_ = true;
};

}  // namespace ui
