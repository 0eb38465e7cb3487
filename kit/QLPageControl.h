#pragma once
#include <memory>
#include <optional>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "kit/QLPageControlDelegate.h"
#include "kit/QLPageControlDotShape.h"
#include "ui/Control.h"

namespace gfx {
class Image;
}  // namespace gfx

// Page dots in a row (or a column) centred in the bounds. The pitch of the row is always
// dotSize + dotSpacing, so a larger current dot grows about the same centre and the row
// never shifts when the page changes. A tap after the middle steps one page on, at or
// before it one page back; ValueChanged is sent even when an end stops the step, so a
// listener can still react to the attempt.
class QLPageControl : public ui::Control {
 public:
  explicit QLPageControl(const gfx::Rect& frame = {});

  std::shared_ptr<QLPageControlDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<QLPageControlDelegate>& delegate);

  long currentPage() const { return currentPage_; }
  // Kept within the pages: wrapped round with wrapping on, else held at the ends (-1 with
  // no pages).
  void setCurrentPage(long page);
  long numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(long count);
  bool defersCurrentPageDisplay() const { return defersCurrentPageDisplay_; }
  void setDefersCurrentPageDisplay(bool d) { defersCurrentPageDisplay_ = d; }
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool h) { hidesForSinglePage_ = h; }
  bool isWrapEnabled() const { return wrapEnabled_; }
  void setWrapEnabled(bool w) { wrapEnabled_ = w; }
  bool isVertical() const { return vertical_; }
  void setVertical(bool v) { vertical_ = v; }

  std::shared_ptr<const gfx::Image> dotImage() const { return dot_.image; }
  void setDotImage(std::shared_ptr<const gfx::Image> image);
  QLPageControlDotShape dotShape() const { return dot_.shape; }
  void setDotShape(QLPageControlDotShape shape);
  double dotSize() const { return dot_.size; }
  void setDotSize(double size);
  std::optional<gfx::Color> dotColor() const { return dot_.color; }
  void setDotColor(std::optional<gfx::Color> color);
  std::optional<gfx::Color> dotShadowColor() const { return dot_.shadowColor; }
  void setDotShadowColor(std::optional<gfx::Color> color);
  double dotShadowBlur() const { return dot_.shadowBlur; }
  void setDotShadowBlur(double blur);
  gfx::Size dotShadowOffset() const { return dot_.shadowOffset; }
  void setDotShadowOffset(gfx::Size offset);

  std::shared_ptr<const gfx::Image> selectedDotImage() const { return selected_.image; }
  void setSelectedDotImage(std::shared_ptr<const gfx::Image> image);
  QLPageControlDotShape selectedDotShape() const { return selected_.shape; }
  void setSelectedDotShape(QLPageControlDotShape shape);
  // 0: as large as the other dots.
  double selectedDotSize() const { return selected_.size; }
  void setSelectedDotSize(double size);
  std::optional<gfx::Color> selectedDotColor() const { return selected_.color; }
  void setSelectedDotColor(std::optional<gfx::Color> color);
  std::optional<gfx::Color> selectedDotShadowColor() const { return selected_.shadowColor; }
  void setSelectedDotShadowColor(std::optional<gfx::Color> color);
  double selectedDotShadowBlur() const { return selected_.shadowBlur; }
  void setSelectedDotShadowBlur(double blur);
  gfx::Size selectedDotShadowOffset() const { return selected_.shadowOffset; }
  void setSelectedDotShadowOffset(gfx::Size offset);

  double dotSpacing() const { return dotSpacing_; }
  void setDotSpacing(double spacing);

  void updateCurrentPageDisplay() { setNeedsDisplay(); }
  // The dots alone, without room for a larger current dot or shadows.
  gfx::Size sizeForNumberOfPages(long count) const;
  gfx::Size sizeThatFits(gfx::Size size) const override;
  gfx::Size intrinsicContentSize() const { return sizeThatFits(bounds().size); }

  void endTracking(const ui::Touch* touch, const ui::Event* event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "QLPageControl"; }

 private:
  struct DotLook {
    std::shared_ptr<const gfx::Image> image;
    QLPageControlDotShape shape;
    double size = 0;
    std::optional<gfx::Color> color;
    std::optional<gfx::Color> shadowColor;
    double shadowBlur = 0;
    gfx::Size shadowOffset{0, 1};
  };
  long clampedPage(long page) const;
  bool hasVisibleShadow() const;
  gfx::Color selectedColorForDot(QLPageControlDelegate* delegate, long index);
  void drawDot(gfx::Context& context, long index, QLPageControlDelegate* delegate);

  std::weak_ptr<QLPageControlDelegate> delegate_;
  long currentPage_ = 0;
  long numberOfPages_ = 0;
  bool defersCurrentPageDisplay_ = false;
  bool hidesForSinglePage_ = false;
  bool wrapEnabled_ = false;
  bool vertical_ = false;
  DotLook dot_;
  DotLook selected_;
  double dotSpacing_ = 10;
};
