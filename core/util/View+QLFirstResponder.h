#pragma once
#include <memory>
#include <vector>

#include "ui/View.h"

// The view or the first descendant (depth first) that is the first responder.
std::shared_ptr<ui::View> findViewThatIsFirstResponder(ui::View& view);
// Every descendant, each subview followed by its own.
std::vector<std::shared_ptr<ui::View>> descendantViews(const ui::View& view);

// From the view up its superviews, the first next responder of class T.
template <class T>
std::shared_ptr<T> findFirstViewControllerOfClass(const ui::View& view) {
  for (auto v = view.sharedAs<const ui::View>(); v; v = v->superview())
    if (auto found = std::dynamic_pointer_cast<T>(v->nextResponder())) return found;
  return nullptr;
}
