#pragma once
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "fnd/Url.h"

namespace ui {
class Label;
}  // namespace ui

// The book-mall page of the mine tab. Until pages load in the app it shows the address of
// the page it was made for.
class QLBookStoreVC : public QLBaseViewController {
 public:
  explicit QLBookStoreVC(fnd::Url url);

  const fnd::Url& url() const { return url_; }
  void viewDidLoad() override;

  std::string className() const override { return "QLBookStoreVC"; }

 private:
  fnd::Url url_;
  std::shared_ptr<ui::Label> addressLabel_;
};
