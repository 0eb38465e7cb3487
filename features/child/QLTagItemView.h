#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A record's square picture with an optional score badge straddling its top-right corner.
// The badge is a dot for one character and a capsule around longer numbers; green for praise
// (above 0), red otherwise.
class QLTagItemView : public ui::View {
 public:
  // The badge number that means "no badge".
  static constexpr std::int64_t kNoBadge = -99;

  // Views can take subviews only once they are owned, so item views are made here.
  static std::shared_ptr<QLTagItemView> make(const gfx::Rect& frame);
  explicit QLTagItemView(const gfx::Rect& frame);

  // Starts loading the picture (the placeholder shows meanwhile) and sets the badge.
  void showImg(const std::string& url, std::int64_t badgeNum);

  const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
  const std::shared_ptr<ui::ImageView>& badgeImgView() const { return badgeImgView_; }
  const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLTagItemView"; }

 private:
  void setUpViews();

  std::shared_ptr<ui::ImageView> imgView_;
  std::shared_ptr<ui::ImageView> badgeImgView_;
  std::shared_ptr<ui::Label> numLabel_;
};
