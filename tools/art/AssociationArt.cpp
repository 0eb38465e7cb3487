#include "AssociationArt.h"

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

// Two chain links joined across `centre`, leaning 45 degrees, `k` times 40 points long.
void drawAssociationLink(gfx::Context& c, gfx::Point centre, double k, gfx::Color color) {
  c.setStrokeColor(color);
  c.setLineWidth(3.5 * k);
  c.setLineJoin(gfx::LineJoin::Round);
  for (double side : {-1.0, 1.0}) {
    const double cx = centre.x + side * 7 * k;
    const double cy = centre.y - side * 7 * k;
    // A rounded rectangle turned 45 degrees, drawn as its four corners.
    gfx::Path link;
    const double a = 12 * k, b = 5 * k;
    link.moveTo({cx - a + b, cy + a + b});
    link.lineTo({cx + a + b, cy - a + b});
    link.lineTo({cx + a - b, cy - a - b});
    link.lineTo({cx - a - b, cy + a - b});
    link.close();
    c.strokePath(link);
  }
}

// The prompt's icon, 120 × 64: a parent and a child either side of a chain link, on a pale
// disc.
void drawAssociationIcon(gfx::Context& c) {
  c.setFillColor(kAssociationPale);
  c.fillEllipse({28, 0, 64, 64});
  drawAssociationPerson(c, {4, 14}, 1.2, kAssociationTheme);
  drawAssociationPerson(c, {94, 26}, 0.9, kAssociationOrange);
  drawAssociationLink(c, {60, 32}, 0.9, kAssociationTheme);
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
  book.push_back({"icon_association", "", {120, 64}, scales, drawAssociationIcon});
  book.push_back({"icon_association_tip", "", {252, 210}, scales, drawAssociationTip});
}
