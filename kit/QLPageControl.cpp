/*
 * Draws a row or column of page dots and moves the current page one step on a tap. Every setter
 * asks for a redraw only when the value really changes. draw centres the row and draws each dot in
 * its own saved context state, taking image, shape and colour from the delegate first and falling
 * back to the control's plain or selected look. sizeThatFits adds room for a larger selected dot,
 * a minimum touch thickness and shadows.
 */
#include "kit/QLPageControl.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "ui/Touch.h"

namespace {

// Below this two lengths count as equal, so rounding noise never forces a redraw.
constexpr double kPageControlTolerance = 0.001;
// The height (or width of a column) that leaves a finger room to tap a page control.
constexpr double kPageControlMinimumThickness = 36;

bool pageControlLengthChanged(double a, double b) { return std::fabs(a - b) > kPageControlTolerance; }

// Objects (images, shapes) count as changed when they are another object.
template <class T>
bool pageControlAssign(T& member, T value) {
  if (member == value) return false;
  member = std::move(value);
  return true;
}

bool pageControlShadowVisible(const std::optional<gfx::Color>& color) {
  return color && *color != gfx::Color::clear();
}

// Returns a path centred on the origin because drawDot first translates to the dot's centre. A
// custom path is used as it is, without scaling to m; otherwise square, triangle, or an oval for
// any other kind. With m 6, the square runs from (−3, −3) to (3, 3).
gfx::Path pageControlDotPath(const QLPageControlDotShape& shape, double m) {
  if (shape.path) return *shape.path;
  gfx::Rect square{-m / 2, -m / 2, m, m};
  if (shape.kind == QLPageControlDotShape::Square) return gfx::Path::rect(square);
  if (shape.kind == QLPageControlDotShape::Triangle) {
    gfx::Path triangle;
    triangle.moveTo({0, -m / 2});
    triangle.lineTo({m / 2, m / 2});
    triangle.lineTo({-m / 2, m / 2});
    triangle.close();
    return triangle;
  }
  return gfx::Path::oval(square);
}

}  // namespace

QLPageControl::QLPageControl(const gfx::Rect& frame) : ui::Control(frame) {
  setContentMode(ui::ContentMode::Redraw);
  setBackgroundColor(gfx::Color::clear());
  dot_.size = 6;
}

void QLPageControl::setDelegate(const std::shared_ptr<QLPageControlDelegate>& delegate) {
  if (delegate_.lock() == delegate) return;
  delegate_ = delegate;
  setNeedsDisplay();
}

// With wrapping, pages go round: with 5 pages, −1 becomes 4 and 5 becomes 0, and a count of zero
// or less gives 0. Without wrapping the page is clamped: 7 with 5 pages gives 4.
long QLPageControl::clampedPage(long page) const {
  long n = numberOfPages_;
  if (wrapEnabled_) {
    if (n <= 0) return 0;
    return ((page % n) + n) % n;
  }
  return std::min(std::max(page, 0L), n - 1);
}

void QLPageControl::setCurrentPage(long page) {
  currentPage_ = clampedPage(page);
  setNeedsDisplay();
}

void QLPageControl::setNumberOfPages(long count) {
  if (count == numberOfPages_) return;
  numberOfPages_ = count;
  // Pulls the current page back inside a smaller count: page 6 with a new count of 4 becomes 3. A
  // larger count leaves it unchanged.
  if (currentPage_ >= count) currentPage_ = count - 1;
  setNeedsDisplay();
}

void QLPageControl::setDotImage(std::shared_ptr<const gfx::Image> value) {
  if (pageControlAssign(dot_.image, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setDotShape(QLPageControlDotShape value) {
  if (pageControlAssign(dot_.shape, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setDotColor(std::optional<gfx::Color> value) {
  if (pageControlAssign(dot_.color, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setDotShadowColor(std::optional<gfx::Color> value) {
  if (pageControlAssign(dot_.shadowColor, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setDotShadowOffset(gfx::Size value) {
  if (pageControlAssign(dot_.shadowOffset, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setSelectedDotImage(std::shared_ptr<const gfx::Image> value) {
  if (pageControlAssign(selected_.image, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setSelectedDotShape(QLPageControlDotShape value) {
  if (pageControlAssign(selected_.shape, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setSelectedDotColor(std::optional<gfx::Color> value) {
  if (pageControlAssign(selected_.color, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setSelectedDotShadowColor(std::optional<gfx::Color> value) {
  if (pageControlAssign(selected_.shadowColor, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setSelectedDotShadowOffset(gfx::Size value) {
  if (pageControlAssign(selected_.shadowOffset, std::move(value))) setNeedsDisplay();
}

void QLPageControl::setDotSize(double value) {
  if (!pageControlLengthChanged(dot_.size, value)) return;
  dot_.size = value;
  setNeedsDisplay();
}

void QLPageControl::setDotShadowBlur(double value) {
  if (!pageControlLengthChanged(dot_.shadowBlur, value)) return;
  dot_.shadowBlur = value;
  setNeedsDisplay();
}

void QLPageControl::setSelectedDotSize(double value) {
  if (!pageControlLengthChanged(selected_.size, value)) return;
  selected_.size = value;
  setNeedsDisplay();
}

void QLPageControl::setSelectedDotShadowBlur(double value) {
  if (!pageControlLengthChanged(selected_.shadowBlur, value)) return;
  selected_.shadowBlur = value;
  setNeedsDisplay();
}

void QLPageControl::setDotSpacing(double value) {
  if (!pageControlLengthChanged(dotSpacing_, value)) return;
  dotSpacing_ = value;
  setNeedsDisplay();
}


// Length along the row is n dots plus n − 1 gaps: 5 pages, 6-pt dots and 10-pt spacing give 6 + 16
// × 4 = 70. Across the row it is one dot thick.
gfx::Size QLPageControl::sizeForNumberOfPages(long count) const {
  double along = dot_.size + (dot_.size + dotSpacing_) * static_cast<double>(count - 1);
  return vertical_ ? gfx::Size{dot_.size, along} : gfx::Size{along, dot_.size};
}

bool QLPageControl::hasVisibleShadow() const {
  return pageControlShadowVisible(dot_.shadowColor) || pageControlShadowVisible(selected_.shadowColor);
}

// Ignores the offered size. A non-zero selected size adds its difference over the plain dot along
// the row and raises the thickness to at least 36 pt, so a 70 × 6 row with an 8-pt selected dot
// becomes 72 × 36. A visible shadow then adds twice the largest offset plus twice the largest blur
// on each axis.
gfx::Size QLPageControl::sizeThatFits(gfx::Size) const {
  gfx::Size size = sizeForNumberOfPages(numberOfPages_);
  if (selected_.size != 0) {
    double grow = selected_.size - dot_.size;
    double across = std::max(std::max(dot_.size, selected_.size), kPageControlMinimumThickness);
    size = vertical_ ? gfx::Size{across, size.height + grow} : gfx::Size{size.width + grow, across};
  }
  if (hasVisibleShadow()) {
    double blur = 2 * std::max(dot_.shadowBlur, selected_.shadowBlur);
    size.width += 2 * std::max(dot_.shadowOffset.width, selected_.shadowOffset.width) + blur;
    size.height += 2 * std::max(dot_.shadowOffset.height, selected_.shadowOffset.height) + blur;
  }
  return size;
}

// A tap past the middle (right, or below when vertical) moves one page forward; any other tap
// moves one page back. The move goes through clampedPage, so it wraps or stops at the ends.
// ValueChanged is sent either way, but with deferred display no redraw is requested here.
void QLPageControl::endTracking(const ui::Touch* touch, const ui::Event* event) {
  if (touch) {
    gfx::Point location = touch->locationInView(this);
    double position = vertical_ ? location.y : location.x;
    double middle = (vertical_ ? bounds().size.height : bounds().size.width) / 2;
    currentPage_ = clampedPage(position > middle ? currentPage_ + 1 : currentPage_ - 1);
    if (!defersCurrentPageDisplay_) setNeedsDisplay();
    sendActionsForControlEvents(ui::ControlEventValueChanged, event);
  }
  ui::Control::endTracking(touch, event);
}

// Colour chain for the selected look: the delegate's selected colour, then the control's selected
// colour, then black. drawDot uses it at 25 % alpha for plain dots that have no colour of their
// own.
gfx::Color QLPageControl::selectedColorForDot(QLPageControlDelegate* delegate, long index) {
  std::optional<gfx::Color> color;
  if (delegate) color = delegate->selectedColorForDotAtIndex(*this, index);
  if (!color) color = selected_.color;
  return color.value_or(gfx::Color::black());
}

void QLPageControl::drawDot(gfx::Context& context, long index, QLPageControlDelegate* delegate) {
  bool current = index == currentPage_;
  const DotLook& own = current ? selected_ : dot_;
  std::shared_ptr<const gfx::Image> image;
  QLPageControlDotShape shape;
  std::optional<gfx::Color> color;
  if (delegate) {
    image = current ? delegate->selectedImageForDotAtIndex(*this, index) : delegate->imageForDotAtIndex(*this, index);
    shape = current ? delegate->selectedShapeForDotAtIndex(*this, index) : delegate->shapeForDotAtIndex(*this, index);
    color = current ? delegate->selectedColorForDotAtIndex(*this, index) : delegate->colorForDotAtIndex(*this, index);
  }
  if (!image) image = own.image;
  // An unset shape falls back to this dot's own look, and for the selected dot then to the plain
  // dot's shape.
  if (shape.isUnset()) shape = own.shape;
  if (shape.isUnset()) shape = dot_.shape;
  if (!color) color = own.color;
  gfx::Color fill = color ? *color
                          : (current ? gfx::Color::black()
                                     : selectedColorForDot(delegate, index).withAlpha(0.25));
  // The selected dot may be larger, but positions below use the plain size, so every dot's centre
  // stays on the same grid.
  double size = current && selected_.size != 0 ? selected_.size : dot_.size;

  // Centre of the dot along the row: with 6-pt dots and 10-pt spacing, index 2 gives 3 + 2 × 16 =
  // 35.
  double along = dot_.size / 2 + static_cast<double>(index) * (dot_.size + dotSpacing_);
  if (vertical_) context.translate(0, along);
  else context.translate(along, 0);
  // Only the look's own shadow is used; the delegate cannot change it.
  if (pageControlShadowVisible(own.shadowColor)) context.setShadow(own.shadowOffset, own.shadowBlur, *own.shadowColor);
  if (image) {
    gfx::Size imageSize = image->size();
    context.drawImage(image, gfx::Point{-imageSize.width / 2, -imageSize.height / 2});
    return;
  }
  context.setFillColor(fill);
  context.fillPath(pageControlDotPath(shape, size));
}

void QLPageControl::draw(gfx::Context& context, const gfx::Rect&) {
  if (numberOfPages_ <= 1 && hidesForSinglePage_) return;
  gfx::Size row = sizeForNumberOfPages(numberOfPages_);
  gfx::Size size = bounds().size;
  // Moves the origin so the row is centred in the bounds with its axis on the middle line: with
  // width 100 and a row 70 long, x shifts by 15 and y by half the height.
  if (vertical_) context.translate(size.width / 2, (size.height - row.height) / 2);
  else context.translate((size.width - row.width) / 2, size.height / 2);
  auto delegate = delegate_.lock();
  for (long i = 0; i < numberOfPages_; ++i) {
    // Each dot translates from the row origin, so the state is saved and restored around it;
    // otherwise the translations and shadows would pile up.
    context.save();
    drawDot(context, i, delegate.get());
    context.restore();
  }
}
