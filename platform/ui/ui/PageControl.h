#pragma once
#include <cstddef>

#include "ui/Control.h"

namespace ui {

// A row of page dots, 7 points wide and 9 apart, centred in the bounds; the current one
// in its own colour. A tap left of the dots' centre goes one page back, right of it one
// page on, and sends ValueChanged.
class PageControl : public Control {
 public:
  static constexpr double kDotSize = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  explicit PageControl(const gfx::Rect& frame = {});

  std::size_t numberOfPages() const { return pages_; }
  void setNumberOfPages(std::size_t n);
  std::size_t currentPage() const { return current_; }
  void setCurrentPage(std::size_t p);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool h);
  gfx::Color pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(gfx::Color c) { dotColor_ = c; setNeedsDisplay(); }
  gfx::Color currentPageIndicatorTintColor() const { return currentColor_; }
  void setCurrentPageIndicatorTintColor(gfx::Color c) { currentColor_ = c; setNeedsDisplay(); }

  static gfx::Size sizeForNumberOfPages(std::size_t n);
  // Where dot `i` is drawn in the bounds.
  gfx::Rect dotRect(std::size_t i) const;

  gfx::Size sizeThatFits(gfx::Size) const override { return sizeForNumberOfPages(pages_); }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  void endTracking(const Touch* touch, const Event* event) override;
  std::string className() const override { return "PageControl"; }

 private:
  void updateHidden();

  std::size_t pages_ = 0;
  std::size_t current_ = 0;
  gfx::Color dotColor_ = gfx::Color::white(1, 0.2);
  gfx::Color currentColor_ = gfx::Color::whiteColor();
  bool hidesForSinglePage_ = false;
};

}  // namespace ui
