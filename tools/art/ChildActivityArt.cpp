/*
 * Draws the children tab's three pictures and registers each with its point size at the same
 * scales, 2 and 3. Each drawing function paints straight into the context it is given, in
 * coordinates of its own box, and sets every colour and line style it uses before drawing.
 * drawNoActivity moves and turns the origin for its pencil between save and restore, so the shapes
 * drawn before it are not affected.
 */
#include "ChildActivityArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kChildActivityTheme = gfx::Color::rgb(39, 184, 244);
const gfx::Color kChildActivityPale = gfx::Color::rgb(234, 247, 253);
const gfx::Color kChildActivityWhite = gfx::Color::whiteColor();

// A calendar page with two rings and a marked day, in the theme blue: the time filter's
// bar button, 24 points square.
void drawChildActivityDate(gfx::Context& c) {
  c.setStrokeColor(kChildActivityTheme);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  // The outline is stroked first. The header band is filled over its top afterwards, so the rings
  // stroked later sit on a solid bar.
  c.strokePath(gfx::Path::roundedRect({3, 5, 18, 16}, 2.5));
  c.setFillColor(kChildActivityTheme);
  // The rounded band also rounds its bottom corners. The fillRect from y 8 to 10 squares them off,
  // so the header is rounded only at the top.
  c.fillPath(gfx::Path::roundedRect({3, 5, 18, 5}, 2.5));
  c.fillRect({3, 8, 18, 2});
  for (double x : {8.0, 16.0}) {
    gfx::Path ring;
    ring.moveTo({x, 2.5});
    ring.lineTo({x, 6.5});
    c.strokePath(ring);
  }
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      // There are six day squares in two rows of three, 4.5 points apart across and 4 points down.
      // For example, row 1, column 2 lands at (15.5, 16.5).
      const gfx::Rect day{6.5 + column * 4.5, 12.5 + row * 4, 2.5, 2.5};
      // Only the middle square of the lower row is fully opaque. The other five use the theme blue
      // at 40%.
      c.setFillColor(row == 1 && column == 1 ? kChildActivityTheme : kChildActivityTheme.withAlpha(0.4));
      c.fillRect(day);
    }
  }
}

// A grey landscape on a light square, shown until a record's picture arrives: 50 points.
void drawChildActivityRecordPlaceholder(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(240, 242, 245));
  c.fillPath(gfx::Path::roundedRect({0, 0, 50, 50}, 4));
  const gfx::Color shape = gfx::Color::rgb(208, 212, 218);
  c.setFillColor(shape);
  c.fillEllipse({29, 12, 8, 8});
  gfx::Path hills;
  hills.moveTo({10, 38});
  hills.lineTo({20, 24});
  hills.lineTo({26, 31});
  hills.lineTo({31, 26});
  hills.lineTo({40, 38});
  // The outline ends at the same y as its start, so close() draws the flat base along y 38.
  hills.close();
  c.fillPath(hills);
}

// An empty clipboard on a pale disc, a pencil beside it: no records yet. 130 × 100.
void drawNoActivity(gfx::Context& c) {
  c.setFillColor(kChildActivityPale);
  c.fillEllipse({20, 0, 100, 100});
  const gfx::Rect board{42, 14, 50, 70};
  c.setFillColor(kChildActivityWhite);
  c.fillPath(gfx::Path::roundedRect(board, 6));
  c.setStrokeColor(kChildActivityTheme);
  c.setLineWidth(2.5);
  c.strokePath(gfx::Path::roundedRect(board, 6));
  c.setFillColor(kChildActivityTheme);
  c.fillPath(gfx::Path::roundedRect({55, 9, 24, 10}, 4));
  c.setFillColor(kChildActivityTheme.withAlpha(0.3));
  // Four bars 12 points apart. line % 2 takes 10 off the odd lines, so the widths alternate 32,
  // 22, 32, 22.
  for (int line = 0; line < 4; ++line) {
    const double y = 32 + line * 12;
    c.fillPath(gfx::Path::roundedRect({51, y, 32 - (line % 2) * 10, 4}, 2));
  }
  // The pencil, leaning against the board's right side.
  c.save();
  // Translation comes before rotation, so the pencil's coordinates below are relative to (102, 62)
  // and tilted 0.35 radians about that point.
  c.translate(102, 62);
  c.rotate(0.35);
  c.setFillColor(gfx::Color::rgb(255, 183, 77));
  c.fillPath(gfx::Path::roundedRect({-4, -30, 8, 34}, 1.5));
  c.setFillColor(gfx::Color::rgb(255, 224, 178));
  gfx::Path tip;
  tip.moveTo({-4, 4});
  tip.lineTo({4, 4});
  tip.lineTo({0, 12});
  tip.close();
  c.fillPath(tip);
  c.setFillColor(gfx::Color::rgb(95, 100, 110));
  c.fillEllipse({-1.5, 9, 3, 3});
  c.restore();
}

}  // namespace

void appendChildActivityPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"childActivity_date", "", {24, 24}, scales, drawChildActivityDate});
  book.push_back({"childActivity_recordPlaceholder", "", {50, 50}, scales, drawChildActivityRecordPlaceholder});
  book.push_back({"no_activity", "", {130, 100}, scales, drawNoActivity});
}
