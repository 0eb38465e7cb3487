/*
 * Walks a view's subview tree depth first in subview order: one walk stops at the first view that
 * is first responder, the other gathers each descendant in preorder.
 */
#include "core/util/View+QLFirstResponder.h"

// The view itself is checked before its subviews; null means no view in the tree responds.
std::shared_ptr<ui::View> findViewThatIsFirstResponder(ui::View& view) {
  if (view.isFirstResponder()) return view.sharedAs<ui::View>();
  for (const auto& subview : view.subviews())
    if (auto found = findViewThatIsFirstResponder(*subview)) return found;
  return nullptr;
}

namespace {
void collect(const ui::View& view, std::vector<std::shared_ptr<ui::View>>& out) {
  for (const auto& subview : view.subviews()) {
    out.push_back(subview);
    collect(*subview, out);
  }
}
}  // namespace

std::vector<std::shared_ptr<ui::View>> descendantViews(const ui::View& view) {
  std::vector<std::shared_ptr<ui::View>> views;
  collect(view, views);
  return views;
}
