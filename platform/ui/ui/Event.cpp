/*
 * Filters the event's touches by hit view, comparing raw pointers, so a null view matches touches
 * whose view is gone.
 */
#include "ui/Event.h"

#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

TouchList Event::touchesForView(const View* view) const {
  TouchList list;
  for (const auto& t : touches_) {
    if (t->view().get() == view) list.push_back(t);
  }
  return list;
}

}  // namespace ui
