#pragma once
#include <string>

#include "features/web/QLBaseWebViewVC.h"

// The book-mall page of the mine tab, made with the mall page's address.
class QLBookStoreVC : public QLBaseWebViewVC {
 public:
  using QLBaseWebViewVC::QLBaseWebViewVC;

  void viewDidLoad() override;
  std::string className() const override { return "QLBookStoreVC"; }
};
