/*
 * Draws one of the first-run guide's three full pictures into a caller's context, chosen by page
 * number. drawGuidePicture always paints the pale backdrop disc first and then lays the page's
 * scene over it. Page 1 and page 2 have their own scenes, and every other value gets the chat
 * scene. Small helpers for a person, a heart and a tick take a position and a size, so the scenes
 * can place them freely. Each helper sets its own colours and line style on entry, so none depends
 * on state left by another.
 */
#include "GuideArt.h"

#include <cmath>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kGuideBlue = gfx::Color::rgb(39, 184, 244);
const gfx::Color kGuidePale = gfx::Color::rgb(232, 246, 253);
const gfx::Color kGuideOrange = gfx::Color::rgb(255, 183, 77);
const gfx::Color kGuidePink = gfx::Color::rgb(255, 128, 150);
const gfx::Color kGuideSkin = gfx::Color::rgb(255, 224, 196);
const gfx::Color kGuideWhite = gfx::Color::whiteColor();

void drawGuideBackdrop(gfx::Context& c) {
  // A disc 271 points wide, inset 22 points, so its centre is at (157.5, 157.5).
  c.setFillColor(kGuidePale);
  c.fillEllipse({22, 22, 271, 271});
}

// A person: a round head over a rounded body, `scale` 1 being an adult 150 points tall.
void drawGuidePerson(gfx::Context& c, gfx::Point foot, double scale, gfx::Color clothes) {
  // foot is the bottom centre of the body, and the head sits 4 × scale above the body. For
  // example, at scale 0.7 the body is 49 × 56 points and the head is 33.6 points across.
  double bodyW = 70 * scale, bodyH = 80 * scale, head = 48 * scale;
  c.setFillColor(clothes);
  c.fillPath(gfx::Path::roundedRect({foot.x - bodyW / 2, foot.y - bodyH, bodyW, bodyH}, 24 * scale));
  c.setFillColor(kGuideSkin);
  c.fillEllipse({foot.x - head / 2, foot.y - bodyH - head - 4 * scale, head, head});
}

void drawGuideHeart(gfx::Context& c, gfx::Point centre, double size) {
  gfx::Path heart;
  // The bottom point is size × 0.45 below the centre and the notch is size × 0.3 above it. For
  // size 44 at (168, 95), these are 19.8 points below and 13.2 points above the centre.
  heart.moveTo({centre.x, centre.y + size * 0.45});
  heart.addCurve({centre.x - size * 0.9, centre.y - size * 0.1}, {centre.x - size * 0.45, centre.y - size * 0.75},
                 {centre.x, centre.y - size * 0.3});
  heart.addCurve({centre.x + size * 0.45, centre.y - size * 0.75}, {centre.x + size * 0.9, centre.y - size * 0.1},
                 {centre.x, centre.y + size * 0.45});
  heart.close();
  c.setFillColor(kGuidePink);
  c.fillPath(heart);
}

void drawGuideTick(gfx::Context& c, gfx::Point at, double size, gfx::Color colour) {
  c.setStrokeColor(colour);
  // The stroke width is a fifth of the size, so the homework sheet's 14-point ticks are drawn 2.8
  // points wide.
  c.setLineWidth(size / 5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path tick;
  tick.moveTo({at.x - size / 2, at.y});
  tick.lineTo({at.x - size / 8, at.y + size * 0.35});
  tick.lineTo({at.x + size / 2, at.y - size * 0.35});
  c.strokePath(tick);
}

void drawGuideTogether(gfx::Context& c) {
  // The adult (scale 1) and the child (scale 0.7) stand on the same baseline, y 245. The
  // translucent ground bar is drawn afterwards, directly under their feet.
  drawGuidePerson(c, {125, 245}, 1, kGuideBlue);
  drawGuidePerson(c, {205, 245}, 0.7, kGuideOrange);
  drawGuideHeart(c, {168, 95}, 44);
  c.setFillColor(kGuideBlue.withAlpha(0.35));
  c.fillPath(gfx::Path::roundedRect({60, 245, 195, 8}, 4));
}

void drawGuideHomework(gfx::Context& c) {
  const gfx::Rect sheet{80, 60, 150, 190};
  c.setFillColor(kGuideWhite);
  c.fillPath(gfx::Path::roundedRect(sheet, 12));
  c.setStrokeColor(kGuideBlue);
  c.setLineWidth(3);
  c.strokePath(gfx::Path::roundedRect(sheet, 12));
  // Five text bars 26 points apart, alternating 105 and 80 points wide. Each row gets a green tick
  // at x 200, 3 points below the bar's top, which is roughly the middle of the 7-point bar.
  for (int line = 0; line < 5; ++line) {
    double y = 110 + line * 26;
    c.setFillColor(gfx::Color::rgb(200, 225, 240));
    c.fillPath(gfx::Path::roundedRect({100, y, line % 2 ? 80.0 : 105.0, 7}, 3.5));
    drawGuideTick(c, {200, y + 3}, 14, gfx::Color::rgb(90, 200, 120));
  }
  // The teacher's mark: an orange star in a round seal.
  c.setFillColor(kGuideOrange);
  // The seal overlaps the sheet's top-right corner, and its centre, (223, 69), is also the star's
  // centre.
  c.fillEllipse({190, 36, 66, 66});
  gfx::Path star;
  const gfx::Point centre{223, 69};
  // Ten points alternate between an outer radius of 25 and an inner radius of 11, placed 36
  // degrees apart. The first is straight up at -90 degrees, so point 0 is (223, 44).
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 ? 11 : 25;
    double angle = -1.5707963 + i * 0.6283185;
    gfx::Point p{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    if (i == 0) star.moveTo(p);
    else star.lineTo(p);
  }
  star.close();
  c.setFillColor(kGuideWhite);
  c.fillPath(star);
}

void drawGuideChat(gfx::Context& c) {
  // A class photo behind two speech bubbles.
  const gfx::Rect photo{56, 70, 150, 115};
  c.setFillColor(kGuideWhite);
  c.fillPath(gfx::Path::roundedRect(photo, 10));
  c.setFillColor(gfx::Color::rgb(170, 225, 250));
  c.fillPath(gfx::Path::roundedRect({66, 80, 130, 80}, 6));
  c.setFillColor(kGuideOrange);
  c.fillEllipse({160, 88, 24, 24});
  gfx::Path hill;
  hill.moveTo({66, 160});
  hill.lineTo({110, 115});
  hill.lineTo({140, 140});
  hill.lineTo({160, 125});
  hill.lineTo({196, 160});
  hill.close();
  c.setFillColor(gfx::Color::rgb(90, 200, 120));
  c.fillPath(hill);

  // The tail's base is 16 points wide, centred 24 points in from the chosen side, and starts 2
  // points above the bottom so it merges with the bubble. Its tip points 14 points outward and 16
  // points below. The dots are 10 points wide at 17-point steps, so the middle dot is centred on
  // the bubble.
  auto bubble = [&c](const gfx::Rect& r, gfx::Color colour, bool tailLeft) {
    c.setFillColor(colour);
    c.fillPath(gfx::Path::roundedRect(r, 18));
    gfx::Path tail;
    double x = tailLeft ? r.minX() + 24 : r.maxX() - 24;
    tail.moveTo({x - 8, r.maxY() - 2});
    tail.lineTo({tailLeft ? x - 14 : x + 14, r.maxY() + 16});
    tail.lineTo({x + 8, r.maxY() - 2});
    tail.close();
    c.fillPath(tail);
    c.setFillColor(kGuideWhite);
    for (int dot = 0; dot < 3; ++dot) c.fillEllipse({r.midX() - 22 + dot * 17, r.midY() - 5, 10, 10});
  };
  // The blue bubble is drawn first, so the orange bubble covers it where they overlap, at x
  // 150–170 and y 200–206.
  bubble({150, 150, 110, 56}, kGuideBlue, false);
  bubble({70, 200, 100, 52}, kGuideOrange, true);
}

}  // namespace

void drawGuidePicture(gfx::Context& c, int page) {
  drawGuideBackdrop(c);
  if (page == 1) drawGuideTogether(c);
  else if (page == 2) drawGuideHomework(c);
  else drawGuideChat(c);
}
