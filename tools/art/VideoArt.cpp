/*
 * Draws the video player's icons as white shapes in point coordinates and lists them for the art
 * tool. appendVideoPictures pairs each name with a size in points, scales 2 and 3, and a drawing
 * function; main makes one context per scale and calls that function on it. The big icons share
 * drawVideoDisc as their ground, and drawVideoDownload scales one 70-unit design to any side.
 */
#include "VideoArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kVideoWhite = gfx::Color::whiteColor();
// Black at 45% opacity, so the video shows through the big icons' disc.
const gfx::Color kVideoDisc = gfx::Color::black().withAlpha(0.45);

// A triangle pointing right, filling `box` from its left edge to the middle of its right edge.
void drawVideoTriangle(gfx::Context& c, gfx::Rect box) {
  gfx::Path triangle;
  triangle.moveTo({box.x(), box.y()});
  triangle.lineTo({box.maxX(), box.midY()});
  triangle.lineTo({box.x(), box.maxY()});
  triangle.close();
  c.setFillColor(kVideoWhite);
  c.fillPath(triangle);
}

void drawVideoPlay(gfx::Context& c) { drawVideoTriangle(c, {3, 1.5, 12, 14}); }

void drawVideoPause(gfx::Context& c) {
  c.setFillColor(kVideoWhite);
  c.fillRect({3.5, 2, 3.5, 13});
  c.fillRect({10, 2, 3.5, 13});
}

// Four corner marks of an 18-point square, pointing out (enlarge) or in (shrink).
void drawVideoCorners(gfx::Context& c, bool outward) {
  c.setStrokeColor(kVideoWhite);
  c.setLineWidth(2);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  // An 18-point square's marks sit 2 points in from each edge, with 5-point arms.
  const double lo = 2, hi = 16, arm = 5;
  for (int corner = 0; corner < 4; ++corner) {
    // Corners 0 to 3 are top-left, top-right, bottom-left and bottom-right.
    const bool right = corner % 2 == 1, bottom = corner >= 2;
    gfx::Point tip{right ? hi : lo, bottom ? hi : lo};
    // Shrinking moves each tip 5 points towards the middle. For top-left, (2,2) becomes (7,7).
    if (!outward) tip = {right ? hi - arm : lo + arm, bottom ? hi - arm : lo + arm};
    // Arms always run away from the tip. Outward at top-left, dx = +5 and dy = +5 draw
    // (7,2)→(2,2)→(2,7). Inward, both are -5 and draw (2,7)→(7,7)→(7,2), an L facing the square's
    // edge.
    const double dx = (right == outward) ? -arm : arm;
    const double dy = (bottom == outward) ? -arm : arm;
    gfx::Path mark;
    mark.moveTo({tip.x + dx, tip.y});
    mark.lineTo(tip);
    mark.lineTo({tip.x, tip.y + dy});
    c.strokePath(mark);
  }
}

void drawVideoBack(gfx::Context& c) {
  c.setStrokeColor(kVideoWhite);
  c.setLineWidth(2);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path chevron;
  chevron.moveTo({7, 1});
  chevron.lineTo({1, 7.5});
  chevron.lineTo({7, 14});
  c.strokePath(chevron);
}

// A dark disc with a white ring, the ground of the big icons.
void drawVideoDisc(gfx::Context& c, double side) {
  // The ring's width is 1/35 of the side: 2 points at side 70, 3 at 105. The ellipse is inset by
  // that width, so the stroke, centred on it, stays inside the box.
  const double ring = side / 35;
  c.setFillColor(kVideoDisc);
  c.fillEllipse({ring, ring, side - 2 * ring, side - 2 * ring});
  c.setStrokeColor(kVideoWhite);
  c.setLineWidth(ring);
  c.strokeEllipse({ring, ring, side - 2 * ring, side - 2 * ring});
}

void drawVideoDownload(gfx::Context& c, double side) {
  drawVideoDisc(c, side);
  // One unit is 1/70 of the side, so a side of 105 gives u = 1.5 and every coordinate grows by
  // half.
  const double u = side / 70;
  c.setStrokeColor(kVideoWhite);
  c.setLineWidth(4 * u);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  // There are three subpaths: the shaft, the head meeting at (35,45) and the base line at y 52.
  // They are stroked in one call with the same width and caps.
  gfx::Path arrow;
  arrow.moveTo({35 * u, 18 * u});
  arrow.lineTo({35 * u, 44 * u});
  arrow.moveTo({24 * u, 34 * u});
  arrow.lineTo({35 * u, 45 * u});
  arrow.lineTo({46 * u, 34 * u});
  arrow.moveTo({22 * u, 52 * u});
  arrow.lineTo({48 * u, 52 * u});
  c.strokePath(arrow);
}

void drawVideoBigPlay(gfx::Context& c) {
  drawVideoDisc(c, 70);
  drawVideoTriangle(c, {27, 21, 24, 28});
}

}  // namespace

void appendVideoPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"challenge_videoPlay", "", {17, 17}, scales, drawVideoPlay});
  book.push_back({"challenge_videoPause", "", {17, 17}, scales, drawVideoPause});
  book.push_back({"challenge_videoAllScreen", "", {18, 18}, scales,
                  [](gfx::Context& c) { drawVideoCorners(c, true); }});
  book.push_back({"challenge_videoMiniScreen", "", {18, 18}, scales,
                  [](gfx::Context& c) { drawVideoCorners(c, false); }});
  book.push_back({"challenge_videoBack", "", {8, 15}, scales, drawVideoBack});
  book.push_back({"challenge_download", "", {70, 70}, scales, [](gfx::Context& c) { drawVideoDownload(c, 70); }});
  book.push_back({"challenge_downloadPad", "", {105, 105}, scales,
                  [](gfx::Context& c) { drawVideoDownload(c, 105); }});
  book.push_back({"challenge_play", "", {70, 70}, scales, drawVideoBigPlay});
}
