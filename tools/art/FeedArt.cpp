/*
 * Draws the class feed's seven icons and registers them with their point sizes at scales 2 and 3.
 * Two helpers return paths placed in a box from a given corner: feedHeart scales with its side and
 * feedBubble is fixed at 16 points. One heart outline therefore serves the filled grey praise mark
 * (11 points), the filled red praised button (16 points) and the stroked unpraised button (15
 * points, inset by half a point).
 */
#include "FeedArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kFeedWhite = gfx::Color::whiteColor();
const gfx::Color kFeedGrey = gfx::Color::rgb(144, 150, 158);
const gfx::Color kFeedPraised = gfx::Color::rgb(255, 102, 102);

// A heart in a box of `side` points from (x, y).
gfx::Path feedHeart(double x, double y, double side) {
  // The outline is laid out on a 16-unit grid, and k scales it to the requested side. For side 11,
  // k is 0.6875, so the bottom point at 14.5 units lands about 9.97 points below y.
  const double k = side / 16;
  gfx::Path heart;
  heart.moveTo({x + 8 * k, y + 14.5 * k});
  // From the bottom point, the curves climb the left side, arch over the left lobe into the notch
  // at (8, 4), arch over the right lobe and drop back to the bottom point.
  heart.addCurve({x + 1 * k, y + 9.5 * k}, {x + 0.5 * k, y + 6 * k}, {x + 1.5 * k, y + 4 * k});
  heart.addCurve({x + 3 * k, y + 1 * k}, {x + 6.5 * k, y + 1 * k}, {x + 8 * k, y + 4 * k});
  heart.addCurve({x + 9.5 * k, y + 1 * k}, {x + 13 * k, y + 1 * k}, {x + 14.5 * k, y + 4 * k});
  heart.addCurve({x + 15.5 * k, y + 6 * k}, {x + 15 * k, y + 9.5 * k}, {x + 8 * k, y + 14.5 * k});
  heart.close();
  return heart;
}

// A speech bubble outline in a 16-point box from (x, y).
gfx::Path feedBubble(double x, double y) {
  // The tail is a second, unclosed subpath that touches the bubble's bottom edge at y 12.
  // drawComment strokes this path rather than filling it.
  gfx::Path bubble = gfx::Path::roundedRect({x + 1, y + 1.5, 14, 10.5}, 3);
  bubble.moveTo({x + 4, y + 12});
  bubble.lineTo({x + 3.5, y + 15});
  bubble.lineTo({x + 7.5, y + 12});
  return bubble;
}

// A white bell: new replies.
void drawNewMessage(gfx::Context& c) {
  c.setFillColor(kFeedWhite);
  gfx::Path bell;
  // The body runs from the flat rim at y 11.5 up the right side, over a dome of two curves that
  // meet at (7, 1.8), and down the left side. The clapper ellipse starts on the rim line.
  bell.moveTo({2, 11.5});
  bell.lineTo({12, 11.5});
  bell.lineTo({10.8, 9.5});
  bell.lineTo({10.8, 6});
  bell.addCurve({10.8, 3.5}, {9, 1.8}, {7, 1.8});
  bell.addCurve({5, 1.8}, {3.2, 3.5}, {3.2, 6});
  bell.lineTo({3.2, 9.5});
  bell.close();
  c.fillPath(bell);
  c.fillEllipse({5.5, 11.5, 3, 2.5});
}

// A thin white chevron pointing right.
void drawRightArrow(gfx::Context& c) {
  c.setStrokeColor(kFeedWhite);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path chevron;
  chevron.moveTo({1.5, 1.5});
  chevron.lineTo({6, 6});
  chevron.lineTo({1.5, 10.5});
  c.strokePath(chevron);
}

// A notice board with a blank sheet and a speech bubble: nothing posted yet.
void drawStatusEmpty(gfx::Context& c) {
  // Layers are painted back to front: the board, the blank sheet, three grey text bars, then the
  // blue bubble. The bubble overlaps the board's top-right corner.
  c.setFillColor(gfx::Color::rgb(230, 232, 235));
  c.fillPath(gfx::Path::roundedRect({10, 14, 80, 62}, 8));
  c.setFillColor(kFeedWhite);
  c.fillPath(gfx::Path::roundedRect({22, 24, 44, 42}, 3));
  c.setFillColor(gfx::Color::rgb(210, 213, 218));
  c.fillRect({28, 32, 32, 3});
  c.fillRect({28, 40, 26, 3});
  c.fillRect({28, 48, 30, 3});
  c.setFillColor(gfx::Color::rgb(39, 184, 244));
  c.fillPath(gfx::Path::roundedRect({62, 6, 30, 22}, 6));
  gfx::Path tail;
  // The tail starts at y 27, one point above the bubble's bottom edge at 28, so it joins the
  // bubble with no gap.
  tail.moveTo({68, 27});
  tail.lineTo({66, 34});
  tail.lineTo({75, 27});
  tail.close();
  c.fillPath(tail);
}

void drawStatusPraise(gfx::Context& c) {
  c.setFillColor(kFeedGrey);
  c.fillPath(feedHeart(0, 0, 11));
}

void drawPraised(gfx::Context& c) {
  c.setFillColor(kFeedPraised);
  c.fillPath(feedHeart(0, 0, 16));
}

void drawUnpraised(gfx::Context& c) {
  c.setStrokeColor(kFeedGrey);
  c.setLineWidth(1.3);
  c.setLineJoin(gfx::LineJoin::Round);
  c.strokePath(feedHeart(0.5, 0.5, 15));
}

void drawComment(gfx::Context& c) {
  c.setStrokeColor(kFeedGrey);
  c.setLineWidth(1.3);
  c.setLineJoin(gfx::LineJoin::Round);
  c.strokePath(feedBubble(0, 0));
}

}  // namespace

// Each drawing assumes the size given here. For example, the chevron's points lie between 1.5 and
// 10.5, inside its 8 × 12 box.
void appendFeedPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"icon_new_message", "", {14, 14}, scales, drawNewMessage});
  book.push_back({"icon_right_arrow", "", {8, 12}, scales, drawRightArrow});
  book.push_back({"icon_status_empty", "", {100, 84}, scales, drawStatusEmpty});
  book.push_back({"icon_status_praise", "", {11, 11}, scales, drawStatusPraise});
  book.push_back({"btn_status_praised", "", {16, 16}, scales, drawPraised});
  book.push_back({"btn_status_unpraise", "", {16, 16}, scales, drawUnpraised});
  book.push_back({"btn_status_comment", "", {16, 16}, scales, drawComment});
}
