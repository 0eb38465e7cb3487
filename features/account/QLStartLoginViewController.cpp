#include "features/account/QLStartLoginViewController.h"

#include "gfx/Color.h"
#include "ui/View.h"

void QLStartLoginViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::whiteColor());
}
