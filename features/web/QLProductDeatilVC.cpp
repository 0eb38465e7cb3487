#include "features/web/QLProductDeatilVC.h"

void QLProductDeatilVC::viewDidLoad() {
  QLBaseWebViewVC::viewDidLoad();
  setTitle(deatilTitle_);
  webView()->scrollView()->setBounces(false);
}

void QLProductDeatilVC::viewWillAppear(bool animated) {
  QLBaseWebViewVC::viewWillAppear(animated);
  reload();
}
