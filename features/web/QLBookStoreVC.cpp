#include "features/web/QLBookStoreVC.h"

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/Label.h"
#include "ui/View.h"

QLBookStoreVC::QLBookStoreVC(fnd::Url url) : url_(std::move(url)) {}

void QLBookStoreVC::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("Fennimo商城");
  const auto bounds = view()->bounds();
  addressLabel_ = std::make_shared<ui::Label>(gfx::Rect{15, 80, bounds.size.width - 30, 40});
  addressLabel_->setFont(gfx::Font::systemFont(14));
  addressLabel_->setTextColor(gfx::Color::rgb(95, 100, 110));
  addressLabel_->setNumberOfLines(0);
  addressLabel_->setText(url_.absoluteString());
  view()->addSubview(addressLabel_);
}
