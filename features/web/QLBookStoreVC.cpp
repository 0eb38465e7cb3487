/*
 * Runs the base web page's view loading, then sets the title.
 */
#include "features/web/QLBookStoreVC.h"

void QLBookStoreVC::viewDidLoad() {
  QLBaseWebViewVC::viewDidLoad();
  setTitle("Fennimo商城");
}
