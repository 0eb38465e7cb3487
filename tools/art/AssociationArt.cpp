#include "AssociationArt.h"

#include <numbers>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kAssociationTheme = gfx::Color::rgb(39, 184, 244);
const gfx::Color kAssociationPale = gfx::Color::rgb(234, 247, 253);
const gfx::Color kAssociationOrange = gfx::Color::rgb(255, 183, 77);
const gfx::Color kAssociationWhite = gfx::Color::whiteColor();

// A person as a head over rounded shoulders, `k` times the 24 × 30 unit, its top left at
// `origin`.
void drawAssociationPerson(gfx::Context& c, gfx::Point origin, double k, gfx::Color color) {
  c.setFillColor(color);
  c.fillEllipse({origin.x + 6 * k, origin.y, 12 * k, 12 * k});
  c.fillPath(gfx::Path::roundedRect({origin.x, origin.y + 14 * k, 24 * k, 16 * k}, 8 * k));
}

// Two interlocking chain links leaning up to the right across `centre`, each a rounded
// bar `k` times 24 × 10 points, their middles 14k apart.
void drawAssociationLink(gfx::Context& c, gfx::Point centre, double k, gfx::Color color) {
  constexpr double kRoot = 0.70710678;
  const gfx::Point along{kRoot, -kRoot};  // up and to the right on the screen
  const gfx::Point across{kRoot, kRoot};
  const double half = 7 * k, radius = 5 * k;
  c.setStrokeColor(color);
  c.setLineWidth(3 * k);
  for (double side : {-1.0, 1.0}) {
    const gfx::Point middle{centre.x + side * half * along.x, centre.y + side * half * along.y};
    const gfx::Point low{middle.x - half * along.x, middle.y - half * along.y};
    const gfx::Point high{middle.x + half * along.x, middle.y + half * along.y};
    gfx::Path link;
    link.moveTo({low.x + radius * across.x, low.y + radius * across.y});
    link.lineTo({high.x + radius * across.x, high.y + radius * across.y});
    // Round the far end through the direction the link points.
    link.addArc(high, radius, std::numbers::pi / 4, -3 * std::numbers::pi / 4, false);
    link.lineTo({low.x - radius * across.x, low.y - radius * across.y});
    link.addArc(low, radius, -3 * std::numbers::pi / 4, -7 * std::numbers::pi / 4, false);
    link.close();
    c.strokePath(link);
  }
}

// The prompt's icon, 120 × 60 (low enough that the prompt's button clears the tab bar on a
// 480-point screen): a parent and a child either side of a chain link, on a pale disc.
void drawAssociationIcon(gfx::Context& c) {
  c.setFillColor(kAssociationPale);
  c.fillEllipse({30, 0, 60, 60});
  drawAssociationPerson(c, {4, 12}, 1.1, kAssociationTheme);
  drawAssociationPerson(c, {95, 24}, 0.85, kAssociationOrange);
  drawAssociationLink(c, {60, 30}, 0.9, kAssociationTheme);
}

// The link offer's picture, 252 × 210: a phone whose screen shows the pupil's card, joined
// by a link to the parent beside it.
void drawAssociationTip(gfx::Context& c) {
  c.setFillColor(kAssociationPale);
  c.fillEllipse({36, 15, 180, 180});
  // The phone.
  const gfx::Rect phone{62, 30, 84, 150};
  c.setFillColor(kAssociationWhite);
  c.fillPath(gfx::Path::roundedRect(phone, 12));
  c.setStrokeColor(kAssociationTheme);
  c.setLineWidth(3);
  c.strokePath(gfx::Path::roundedRect(phone, 12));
  c.setFillColor(kAssociationTheme);
  c.fillPath(gfx::Path::roundedRect({92, 38, 24, 4}, 2));
  c.fillEllipse({99, 164, 10, 10});
  // The pupil's card on its screen: a head and three lines of text.
  drawAssociationPerson(c, {92, 58}, 1, kAssociationOrange);
  c.setFillColor(kAssociationTheme.withAlpha(0.45));
  c.fillPath(gfx::Path::roundedRect({78, 100, 52, 6}, 3));
  c.fillPath(gfx::Path::roundedRect({84, 114, 40, 6}, 3));
  c.fillPath(gfx::Path::roundedRect({84, 128, 40, 6}, 3));
  // The parent, joined to the phone.
  drawAssociationPerson(c, {184, 92}, 1.4, kAssociationTheme);
  drawAssociationLink(c, {164, 112}, 0.7, kAssociationTheme);
  // A tick: the accounts belong together.
  c.setFillColor(kAssociationOrange);
  c.fillEllipse({130, 20, 32, 32});
  c.setStrokeColor(kAssociationWhite);
  c.setLineWidth(4);
  c.setLineCap(gfx::LineCap::Round);
  gfx::Path tick;
  tick.moveTo({138, 36});
  tick.lineTo({144, 42});
  tick.lineTo({154, 30});
  c.strokePath(tick);
}

}  // namespace

void appendAssociationPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"icon_association", "", {120, 60}, scales, drawAssociationIcon});
  book.push_back({"icon_association_tip", "", {252, 210}, scales, drawAssociationTip});
}
