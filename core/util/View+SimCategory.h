#pragma once
#include <any>
#include <functional>
#include <memory>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class ViewController;
}  // namespace ui

// Frame geometry by edge, centre and size, in the superview's coordinates. Each setter
// changes only what it names.
double left(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
void setTop(ui::View& view, double y);
double right(const ui::View& view);
// Moves the view so that its right edge is at `x`.
void setRight(ui::View& view, double x);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double y);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double x);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double y);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
gfx::Point origin(const ui::View& view);
void setOrigin(ui::View& view, gfx::Point origin);
gfx::Size size(const ui::View& view);
void setSize(ui::View& view, gfx::Size size);
bool visible(const ui::View& view);
void setVisible(ui::View& view, bool visible);

// Position on the screen: the left (top) edges of the view and all its superviews added
// up; the "View" forms also take off the content offsets of the scroll views among them.
double screenX(const ui::View* view);
double screenY(const ui::View* view);
double screenViewX(const ui::View* view);
double screenViewY(const ui::View* view);
gfx::Rect screenFrame(const ui::View& view);
// The left and top edges added up from the view until `ancestor` (not counted).
gfx::Point offsetFromView(const ui::View& view, const ui::View* ancestor);

// The view or the first descendant (depth first) of class T.
template <class T>
std::shared_ptr<T> descendantOrSelfWithClass(ui::View& view) {
  if (auto self = view.sharedAs<T>()) return self;
  for (const auto& subview : view.subviews())
    if (auto found = descendantOrSelfWithClass<T>(*subview)) return found;
  return nullptr;
}

// The view or the nearest ancestor of class T.
template <class T>
std::shared_ptr<T> ancestorOrSelfWithClass(ui::View& view) {
  if (auto self = view.sharedAs<T>()) return self;
  auto superview = view.superview();
  return superview ? ancestorOrSelfWithClass<T>(*superview) : nullptr;
}

void removeAllSubviews(ui::View& view);
// The controller of the nearest view above this one that has a controller.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view);

// A tap on the view itself (not on its subviews) ends editing inside it.
void tapResignFirstResponder(ui::View& view);
// A tap anywhere in the view runs the block.
void setTapBlock(ui::View& view, std::function<void()> block);
std::function<void()> tapBlock(const ui::View& view);

// Any value attached to the view.
void setUserInfo(ui::View& view, std::any userInfo);
std::any userInfo(const ui::View& view);

namespace ui {
class GestureRecognizerDelegate;
}  // namespace ui

// The view's answer as the delegate of its own recognizers: after tapResignFirstResponder,
// its tap recognizers take only touches on the view itself, so taps on its fields and
// buttons do not end editing; every other touch is taken.
std::shared_ptr<ui::GestureRecognizerDelegate> ql_gestureDelegate(ui::View& view);
