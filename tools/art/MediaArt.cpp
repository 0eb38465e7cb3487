/*
 * Draws the image editor's icons and registers them. Most come in pairs, white for the normal
 * state and teal for the selected or highlighted one: small lambdas pass the colour into shared
 * drawing functions. mediaPen sets both stroke and fill to one colour with round caps and joins,
 * so after one call an icon can stroke outlines and also fill dots or arrow heads. The crop marks
 * and the turn arrow take size parameters, so the same shapes serve the 24-point menu icons and
 * the 50-point tool tiles registered under bundle-folder names.
 */
#include "MediaArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kMediaWhite = gfx::Color::whiteColor();
const gfx::Color kMediaTeal = gfx::Color::rgb(100, 220, 220);
const gfx::Color kMediaTile = gfx::Color::rgb(55, 55, 55);

void mediaPen(gfx::Context& c, gfx::Color color, double width) {
  c.setStrokeColor(color);
  c.setFillColor(color);
  c.setLineWidth(width);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
}

// A framed landscape: the untouched picture.
void drawMediaOriginal(gfx::Context& c, gfx::Color color) {
  mediaPen(c, color, 1.6);
  // The frame spans 3 to 21 across and 5 to 19 down. The hills are an open stroke along its
  // bottom, and the sun is filled with the colour mediaPen set.
  c.strokeRect({3, 5, 18, 14});
  gfx::Path hills;
  hills.moveTo({4, 18});
  hills.lineTo({10, 11});
  hills.lineTo({14, 15});
  hills.lineTo({16, 13});
  hills.lineTo({20, 18});
  c.strokePath(hills);
  c.fillEllipse({14.5, 7.5, 3.5, 3.5});
}

// A wand with a sparkle: the enhancement.
void drawMediaAdjustment(gfx::Context& c, gfx::Color color) {
  mediaPen(c, color, 1.8);
  gfx::Path wand;
  wand.moveTo({4, 20});
  wand.lineTo({14, 10});
  c.strokePath(wand);
  // A sparkle: a long cross and a short diagonal one at the wand's tip.
  gfx::Path sparkle;
  const gfx::Point centre{17, 7};
  // Four diameters at 45-degree steps. The even ones (0 and 90 degrees) reach 5 points each side
  // and the odd ones reach 2.5, giving a long upright cross over a short diagonal one.
  for (int i = 0; i < 4; ++i) {
    const double angle = i * std::numbers::pi / 4;
    const double reach = i % 2 == 0 ? 5 : 2.5;
    sparkle.moveTo({centre.x - reach * std::cos(angle), centre.y - reach * std::sin(angle)});
    sparkle.lineTo({centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)});
  }
  // The line width drops for the sparkle only after the wand is stroked, so the two strokes differ
  // in weight.
  c.setLineWidth(1.6);
  c.strokePath(sparkle);
}

// Two crossing corner marks: the crop.
void drawMediaCrop(gfx::Context& c, gfx::Color color, double unit) {
  // unit scales the coordinates and the line width together. At unit 1 the marks span 2 to 22 of
  // the 24-point icon. The tool tile uses unit 1.5 after a shift of 7, so the marks span 10 to 40
  // of its 50 points.
  mediaPen(c, color, 1.8 * unit);
  gfx::Path marks;
  marks.moveTo({7 * unit, 2 * unit});
  marks.lineTo({7 * unit, 17 * unit});
  marks.lineTo({22 * unit, 17 * unit});
  marks.moveTo({2 * unit, 7 * unit});
  marks.lineTo({17 * unit, 7 * unit});
  marks.lineTo({17 * unit, 22 * unit});
  c.strokePath(marks);
}

// An open circle with an arrow head, turning clockwise.
void drawMediaTurnArrow(gfx::Context& c, gfx::Color color, gfx::Point centre, double radius, double width) {
  mediaPen(c, color, width);
  // The arc covers 1.6π radians, leaving a 0.4π gap next to its start point, where the head is
  // drawn.
  const double start = -std::numbers::pi / 2 + 0.5;
  const double end = start + 1.6 * std::numbers::pi;
  gfx::Path arc;
  arc.addArc(centre, radius, start, end, true);
  c.strokePath(arc);
  // The head is a triangle around the arc's start point, with offsets scaled by the line width. At
  // width 1.8 it reaches 2.88 points to each side of the tip.
  const gfx::Point tip{centre.x + radius * std::cos(start), centre.y + radius * std::sin(start)};
  gfx::Path head;
  head.moveTo({tip.x - 1.2 * width, tip.y - 2.2 * width});
  head.lineTo({tip.x + 1.6 * width, tip.y + 0.2 * width});
  head.lineTo({tip.x - 1.6 * width, tip.y + 1.6 * width});
  head.close();
  c.fillPath(head);
}

void drawMediaRotate(gfx::Context& c, gfx::Color color) { drawMediaTurnArrow(c, color, {12, 12}, 7.5, 1.8); }

// A square with the turn arrow above it: a quarter turn.
void drawMediaRotate90(gfx::Context& c) {
  mediaPen(c, kMediaWhite, 1.8);
  c.strokeRect({6, 13, 12, 12});
  // The arrow's centre is the square's top-right corner, (18, 13), so the circle wraps around that
  // corner.
  drawMediaTurnArrow(c, kMediaWhite, {18, 13}, 7, 1.6);
}

// A tool's icon in its bundle folder: the tool's mark on a rounded dark tile.
void drawMediaToolTile(gfx::Context& c, bool crop) {
  gfx::Path tile;
  tile.addRoundedRect({0, 0, 50, 50}, 8);
  c.setFillColor(kMediaTile);
  c.fillPath(tile);
  if (crop) {
    // Shifts the origin so the crop marks, which are 30 points across at unit 1.5, sit centred in
    // the 50-point tile.
    c.translate(7, 7);
    drawMediaCrop(c, kMediaWhite, 1.5);
  } else {
    // The arrow is centred on the tile with radius 14 and width 3, larger than its menu version
    // (radius 7.5, width 1.8).
    drawMediaTurnArrow(c, kMediaWhite, {25, 25}, 14, 3);
  }
}

}  // namespace

void appendMediaPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  const gfx::Size menuIcon{24, 24};
  // Each captureless lambda fixes one colour, so a single drawing function yields both the white
  // and the teal variant.
  book.push_back({"icon_original_normal", "", menuIcon, scales, [](gfx::Context& c) { drawMediaOriginal(c, kMediaWhite); }});
  book.push_back({"icon_original_selected", "", menuIcon, scales, [](gfx::Context& c) { drawMediaOriginal(c, kMediaTeal); }});
  book.push_back({"icon_adjustment_normal", "", menuIcon, scales, [](gfx::Context& c) { drawMediaAdjustment(c, kMediaWhite); }});
  book.push_back({"icon_adjustment_selected", "", menuIcon, scales, [](gfx::Context& c) { drawMediaAdjustment(c, kMediaTeal); }});
  book.push_back({"icon_crop", "", menuIcon, scales, [](gfx::Context& c) { drawMediaCrop(c, kMediaWhite, 1); }});
  book.push_back({"icon_crop_highlighted", "", menuIcon, scales, [](gfx::Context& c) { drawMediaCrop(c, kMediaTeal, 1); }});
  book.push_back({"icon_rotate", "", menuIcon, scales, [](gfx::Context& c) { drawMediaRotate(c, kMediaWhite); }});
  book.push_back({"icon_rotate_highlighted", "", menuIcon, scales, [](gfx::Context& c) { drawMediaRotate(c, kMediaTeal); }});
  book.push_back({"icon_rotate_90", "", {30, 30}, scales, drawMediaRotate90});
  // The tool name forms part of the picture's name and also chooses the drawing. Any name other
  // than PixClippingTool gets the turn arrow.
  for (const char* tool : {"PixClippingTool", "PixRotateTool"}) {
    const bool crop = std::string(tool) == "PixClippingTool";
    book.push_back({std::string("PixImageEditor.bundle/") + tool + "/icon", "", {50, 50}, scales,
                    [crop](gfx::Context& c) { drawMediaToolTile(c, crop); }});
  }
}
