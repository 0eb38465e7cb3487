/*
 * Places the name and member badge against the rate's left edge, and resets a label's width so
 * that sizeToFit measures new text from scratch.
 */
#include "features/study/QLClassRankNameRoom.h"

#include "core/util/View+SimCategory.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

void layOutClassRankName(ui::Label& nameLabel, ui::ImageView& vipImageView, double rateLeft) {
  double room = rateLeft - left(nameLabel) - 10;
  if (!vipImageView.isHidden()) room -= width(vipImageView) + 5;
  // This step only narrows: a name already within the room keeps its own width, and the badge
  // simply follows it.
  if (width(nameLabel) > room) setWidth(nameLabel, room);
  setLeft(vipImageView, right(nameLabel) + 5);
}

void fitClassRankLabel(ui::Label& label) {
  setWidth(label, 0);
  label.sizeToFit();
}
