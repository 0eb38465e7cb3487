/*
 * Draws the mine tab's three 21-point row icons, each in its own colour, and a 60-point default
 * avatar, then registers them at scales 2 and 3. Every shape is filled from ellipses, rectangles
 * or closed paths; nothing is stroked. Each function sets its own fill colour before drawing, and
 * the white details are painted last so they sit on top of the coloured shapes.
 */
#include "MineArt.h"

#include <cmath>
#include <numbers>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kMineTheme = gfx::Color::rgb(39, 184, 244);
const gfx::Color kMineOrange = gfx::Color::rgb(255, 167, 38);
const gfx::Color kMineGreen = gfx::Color::rgb(102, 187, 106);
const gfx::Color kMineWhite = gfx::Color::whiteColor();

// A filled speech bubble with two text lines: feedback.
void drawMineFeedback(gfx::Context& c) {
  c.setFillColor(kMineTheme);
  c.fillPath(gfx::Path::roundedRect({1.5, 2.5, 18, 13}, 3));
  gfx::Path tail;
  tail.moveTo({5, 15});
  tail.lineTo({4.5, 19.5});
  tail.lineTo({10, 15});
  tail.close();
  c.fillPath(tail);
  c.setFillColor(kMineWhite);
  c.fillRect({5, 6.5, 11, 1.5});
  c.fillRect({5, 10, 7, 1.5});
}

// A heart: rate the app.
void drawMineComment(gfx::Context& c) {
  c.setFillColor(kMineOrange);
  // Two 9.5-point circles overlap by 2 points to form the lobes. The four-sided path from their
  // lower sides down to (10.5, 18.5) and up to y 7 fills the point and the gap between the lobes.
  c.fillEllipse({2, 3.5, 9.5, 9.5});
  c.fillEllipse({9.5, 3.5, 9.5, 9.5});
  gfx::Path point;
  point.moveTo({2.4, 10});
  point.lineTo({10.5, 18.5});
  point.lineTo({18.6, 10});
  point.lineTo({10.5, 7});
  point.close();
  c.fillPath(point);
}

// A cog wheel: settings.
void drawMineSetting(gfx::Context& c) {
  const gfx::Point centre{10.5, 10.5};
  c.setFillColor(kMineGreen);
  // Eight tooth discs, 4.4 points wide, sit on a radius of 8 at 45-degree steps. They reach 10.2
  // points from the centre, so the cog spans 0.3 to 20.7 of the 21-point box. The body and a white
  // 6-point centre are painted over them afterwards.
  for (int i = 0; i < 8; ++i) {
    const double angle = i * std::numbers::pi / 4;
    const gfx::Point tooth{centre.x + 8 * std::cos(angle), centre.y + 8 * std::sin(angle)};
    c.fillEllipse({tooth.x - 2.2, tooth.y - 2.2, 4.4, 4.4});
  }
  c.fillEllipse({3.5, 3.5, 14, 14});
  c.setFillColor(kMineWhite);
  c.fillEllipse({7.5, 7.5, 6, 6});
}

// A child's head and shoulders on a pale disc, for a parent without a picture.
void drawMineDefaultHead(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(224, 242, 252));
  c.fillEllipse({0, 0, 60, 60});
  c.setFillColor(gfx::Color::rgb(140, 205, 240));
  c.fillEllipse({21, 13, 18, 18});
  // An arc of radius 17 about (30, 52) between angles π and 2π, closed along its chord, fills the
  // shoulders below the head, whose bottom is at y 31.
  gfx::Path shoulders = gfx::Path::arc({30, 52}, 17, std::numbers::pi, 2 * std::numbers::pi, true);
  shoulders.close();
  c.fillPath(shoulders);
}

}  // namespace

void appendMinePictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"mine_feedback", "", {21, 21}, scales, drawMineFeedback});
  book.push_back({"mine_comment", "", {21, 21}, scales, drawMineComment});
  book.push_back({"mine_setting", "", {21, 21}, scales, drawMineSetting});
  book.push_back({"default_student_head", "", {60, 60}, scales, drawMineDefaultHead});
}
