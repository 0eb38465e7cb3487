/*
 * Draws the photo browser's buttons and placeholders and registers them at scales 2 and 3. The two
 * 40-point buttons share a base. drawBrowserDisc paints a translucent dark disc with a white ring.
 * drawBrowserWhiteLine then replaces the ring's stroke with the 2-point white, round-capped line
 * the glyphs use. That order matters, because the disc leaves its own stroke colour and width
 * behind. The load-error picture erases a crack with the Clear blend mode, and one function draws
 * the selection mark empty or checked depending on a flag.
 */
#include "PhotoBrowserArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kBrowserWhite = gfx::Color::whiteColor();
// Dark and translucent, so the buttons read over light and dark pictures alike.
const gfx::Color kBrowserDisc = gfx::Color::black().withAlpha(0.5);
const gfx::Color kBrowserGreen = gfx::Color::rgb(70, 183, 137);
const gfx::Color kBrowserGrey = gfx::Color::rgb(153, 153, 153);

void drawBrowserDisc(gfx::Context& c, double side) {
  c.setFillColor(kBrowserDisc);
  // The fill is inset 1 point, and the 1.5-point ring is centred 1.75 points in. The ring's outer
  // edge therefore lands on the fill's edge, and its inner edge is at 2.5 points.
  c.fillEllipse({1, 1, side - 2, side - 2});
  c.setStrokeColor(kBrowserWhite.withAlpha(0.8));
  c.setLineWidth(1.5);
  c.strokeEllipse({1.75, 1.75, side - 3.5, side - 3.5});
}

void drawBrowserWhiteLine(gfx::Context& c) {
  c.setStrokeColor(kBrowserWhite);
  c.setLineWidth(2);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
}

// A bin: lid with a handle, and a body with three grooves, on a 40-point disc.
void drawBrowserDelete(gfx::Context& c) {
  drawBrowserDisc(c, 40);
  drawBrowserWhiteLine(c);
  gfx::Path lid;
  // The lid is one stroke across at y 14, plus a separate handle subpath from x 17 to 23 that
  // rises to y 11.
  lid.moveTo({12, 14});
  lid.lineTo({28, 14});
  lid.moveTo({17, 14});
  lid.lineTo({17.5, 11});
  lid.lineTo({22.5, 11});
  lid.lineTo({23, 14});
  c.strokePath(lid);
  gfx::Path body;
  // The body tapers from 12 points wide at the top to 10 at the bottom and is left open at the
  // top, under the lid.
  body.moveTo({14, 16.5});
  body.lineTo({15, 29});
  body.lineTo({25, 29});
  body.lineTo({26, 16.5});
  c.strokePath(body);
  gfx::Path grooves;
  for (double x : {17.75, 20.0, 22.25}) {
    grooves.moveTo({x, 19});
    grooves.lineTo({x, 26});
  }
  // The grooves are stroked last, at 1.2 points, so they stay thinner than the 2-point outline.
  c.setLineWidth(1.2);
  c.strokePath(grooves);
}

// A pencil at 45 degrees with its tip bottom-left, on a 40-point disc.
void drawBrowserEdit(gfx::Context& c) {
  drawBrowserDisc(c, 40);
  drawBrowserWhiteLine(c);
  gfx::Path pencil;
  // The outline goes from the tip at (12, 28) up to the end edge from (24, 12) to (28, 16) and
  // back. band is drawn parallel to that end edge, and the separate line at y 29 lies beside the
  // tip.
  pencil.moveTo({12, 28});
  pencil.lineTo({13.5, 22.5});
  pencil.lineTo({24, 12});
  pencil.lineTo({28, 16});
  pencil.lineTo({17.5, 26.5});
  pencil.close();
  c.strokePath(pencil);
  gfx::Path band;
  band.moveTo({21.5, 14.5});
  band.lineTo({25.5, 18.5});
  c.strokePath(band);
  gfx::Path line;
  line.moveTo({20, 29});
  line.lineTo({28, 29});
  c.strokePath(line);
}

// A grey picture frame with hills and a sun, torn by a crack, over no background.
void drawBrowserLoadError(gfx::Context& c) {
  c.setStrokeColor(kBrowserGrey);
  c.setLineWidth(3);
  c.setLineJoin(gfx::LineJoin::Round);
  c.setLineCap(gfx::LineCap::Round);
  c.strokePath(gfx::Path::roundedRect({4, 8, 72, 54}, 5));
  c.setFillColor(kBrowserGrey);
  c.fillEllipse({52, 17, 12, 12});
  gfx::Path hills;
  hills.moveTo({10, 56});
  hills.lineTo({28, 32});
  hills.lineTo({40, 46});
  hills.lineTo({48, 38});
  hills.lineTo({70, 56});
  hills.close();
  c.fillPath(hills);
  // The crack is erased through frame and hills alike.
  c.setBlendMode(gfx::BlendMode::Clear);
  c.setLineWidth(4);
  gfx::Path crack;
  crack.moveTo({36, 4});
  crack.lineTo({44, 24});
  crack.lineTo({34, 38});
  crack.lineTo({42, 66});
  c.strokePath(crack);
  c.setBlendMode(gfx::BlendMode::Normal);
}

void drawBrowserSelected(gfx::Context& c, bool on) {
  // Both states share the 24-point disc and the white 1.5-point ring. The on state uses solid
  // green and the off state a 25% black wash, and only the on state goes on to draw the check.
  if (on) {
    c.setFillColor(kBrowserGreen);
    c.fillEllipse({1, 1, 24, 24});
  } else {
    c.setFillColor(gfx::Color::black().withAlpha(0.25));
    c.fillEllipse({1, 1, 24, 24});
  }
  c.setStrokeColor(kBrowserWhite);
  c.setLineWidth(1.5);
  c.strokeEllipse({1.75, 1.75, 22.5, 22.5});
  if (!on) return;
  drawBrowserWhiteLine(c);
  gfx::Path check;
  // The check runs from (7.5, 13.5) down to (11.5, 17.5) and up to (18.5, 9.5), inside the ring's
  // inner edge, which spans 2.5 to 23.5.
  check.moveTo({7.5, 13.5});
  check.lineTo({11.5, 17.5});
  check.lineTo({18.5, 9.5});
  c.strokePath(check);
}

}  // namespace

void appendPhotoBrowserPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"icon_browser_delete", "", {40, 40}, scales, drawBrowserDelete});
  book.push_back({"icon_browser_edit", "", {40, 40}, scales, drawBrowserEdit});
  book.push_back({"icon_imageLoadError", "", {80, 70}, scales, drawBrowserLoadError});
  book.push_back({"ImageSelectedOff", "", {26, 26}, scales, [](gfx::Context& c) { drawBrowserSelected(c, false); }});
  book.push_back({"ImageSelectedOn", "", {26, 26}, scales, [](gfx::Context& c) { drawBrowserSelected(c, true); }});
}
