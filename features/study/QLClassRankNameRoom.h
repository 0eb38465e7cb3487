#pragma once
#include <memory>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The class rank's name and member badge share the room left of the right rate: the name is
// narrowed so that it, and the badge when shown (5 points after it), end 10 points before
// the rate's left edge; the badge then follows the name.
void layOutClassRankName(ui::Label& nameLabel, ui::ImageView& vipImageView, double rateLeft);
// Sizes a one-line label to its whole text: the width an earlier, narrowed text left must
// not cut the new one short.
void fitClassRankLabel(ui::Label& label);
