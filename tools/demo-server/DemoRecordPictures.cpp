/*
 * Draws the children tab's badges and illustrations as vector shapes on a 50-point context at
 * scale 2, then encodes each as PNG, JPEG or WebP according to its table entry. picture() maps a
 * request path to a table name and draws that entry the first time the name is asked for. It keeps
 * the encoded bytes in drawn_ under the mutex, so later requests, slow or not, get the same bytes.
 * The slow delay is only stored here, behind the same mutex.
 */
#include "tools/demo-server/DemoRecordPictures.h"

#include <webp/encode.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"

namespace {

constexpr double kPicturePi = std::numbers::pi;
constexpr double kPictureSide = 50;  // points, drawn at scale 2
const gfx::Color kPictureWhite = gfx::Color::whiteColor();
const gfx::Color kPictureGreen = gfx::Color::rgb(20, 207, 160);
const gfx::Color kPictureBlue = gfx::Color::rgb(39, 184, 244);
const gfx::Color kPictureOrange = gfx::Color::rgb(255, 167, 38);
const gfx::Color kPictureRed = gfx::Color::rgb(255, 102, 102);
const gfx::Color kPicturePink = gfx::Color::rgb(240, 98, 146);
const gfx::Color kPicturePurple = gfx::Color::rgb(149, 117, 205);
const gfx::Color kPictureGrey = gfx::Color::rgb(144, 150, 158);
const gfx::Color kPictureInk = gfx::Color::rgb(74, 85, 104);

enum class PictureFormat { Png, Jpeg, WebP };

// Sets a round-capped, round-joined stroke; the colour and width stay on the context for every
// later stroke until changed.
void roundStroke(gfx::Context& c, gfx::Color color, double width) {
  c.setStrokeColor(color);
  c.setLineWidth(width);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
}

// Moves to the first point and draws lines to the rest in order; closed joins the last point back
// to the first. An empty list gives an empty path.
gfx::Path polyline(std::initializer_list<gfx::Point> points, bool closed = false) {
  gfx::Path path;
  bool first = true;
  for (const gfx::Point& p : points) {
    if (first) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
    first = false;
  }
  if (closed) path.close();
  return path;
}

// A badge: a disc of the tag's colour with a white sign on it, the corners transparent.
void badgeDisc(gfx::Context& c, gfx::Color color) {
  c.setFillColor(color);
  // The disc spans points 1 to 49 around (25, 25) with radius 24, so the corners stay clear: the
  // test's pixel (1, 1) is point (0.5, 0.5), outside it, while pixel (6, 50), point (3, 25), lies
  // on the disc left of every sign.
  c.fillEllipse({1, 1, 48, 48});
}

void drawSpeakBadge(gfx::Context& c) {  // a speech bubble
  badgeDisc(c, kPictureBlue);
  c.setFillColor(kPictureWhite);
  c.fillPath(gfx::Path::roundedRect({12, 14, 26, 18}, 5));
  c.fillPath(polyline({{17, 31}, {15, 38}, {24, 31}}, true));
  c.setFillColor(kPictureBlue);
  for (double x : {18.0, 25.0, 32.0}) c.fillEllipse({x - 2, 21, 4, 4});
}

void drawListenBadge(gfx::Context& c) {  // a dot sending out sound waves
  badgeDisc(c, kPictureGreen);
  c.setFillColor(kPictureWhite);
  c.fillEllipse({13, 21, 8, 8});
  roundStroke(c, kPictureWhite, 3);
  for (double radius : {8.0, 14.0}) {
    // Two arcs from -π/4 to π/4 around the dot's centre (17, 25), at radii 8 and 14, draw the
    // waves.
    c.strokePath(gfx::Path::arc({17, 25}, radius, -kPicturePi / 4, kPicturePi / 4, true));
  }
}

void drawClassBadge(gfx::Context& c) {  // a crown: the whole class did well
  badgeDisc(c, kPictureOrange);
  c.setFillColor(kPictureWhite);
  c.fillPath(polyline({{12, 34}, {12, 18}, {19, 25}, {25, 14}, {31, 25}, {38, 18}, {38, 34}}, true));
  c.fillRect({12, 35.5, 26, 3});
}

void drawHelpBadge(gfx::Context& c) {  // a heart
  badgeDisc(c, kPicturePink);
  c.setFillColor(kPictureWhite);
  c.fillEllipse({13, 15, 13, 13});
  c.fillEllipse({24, 15, 13, 13});
  c.fillPath(polyline({{13.6, 24.5}, {25, 37}, {36.4, 24.5}, {25, 20}}, true));
}

void drawOnTimeBadge(gfx::Context& c) {  // a clock face
  badgeDisc(c, kPictureGreen);
  roundStroke(c, kPictureWhite, 3);
  c.strokeEllipse({13, 13, 24, 24});
  c.strokePath(polyline({{25, 17.5}, {25, 25}, {30.5, 28}}));
}

void drawTeamworkBadge(gfx::Context& c) {  // two people side by side
  badgeDisc(c, kPicturePurple);
  c.setFillColor(kPictureWhite);
  for (double x : {18.0, 32.0}) {
    c.fillEllipse({x - 4.5, 13, 9, 9});
    c.fillPath(gfx::Path::roundedRect({x - 7, 24, 14, 13}, 6));
  }
}

void drawDistractedBadge(gfx::Context& c) {  // a cloud with a drifting "z"
  badgeDisc(c, kPictureGrey);
  c.setFillColor(kPictureWhite);
  c.fillEllipse({11, 24, 12, 12});
  c.fillEllipse({18, 18, 16, 16});
  c.fillEllipse({28, 24, 12, 12});
  // The rectangle fills the gap under the three circles, giving the cloud a flat base from y 28 to
  // 36.
  c.fillRect({17, 28, 17, 8});
  roundStroke(c, kPictureWhite, 2);
  c.strokePath(polyline({{31, 10}, {37, 10}, {31, 16}, {37, 16}}));
}

void drawMissingBadge(gfx::Context& c) {  // a sheet crossed out
  badgeDisc(c, kPictureRed);
  c.setFillColor(kPictureWhite);
  c.fillPath(gfx::Path::roundedRect({15, 11, 20, 28}, 3));
  roundStroke(c, kPictureRed, 3);
  c.strokePath(polyline({{20, 20}, {30, 30}}));
  c.strokePath(polyline({{30, 20}, {20, 30}}));
}

void drawNoisyBadge(gfx::Context& c) {  // a loudspeaker
  badgeDisc(c, kPictureOrange);
  c.setFillColor(kPictureWhite);
  c.fillPath(polyline({{12, 21}, {18, 21}, {26, 14}, {26, 36}, {18, 29}, {12, 29}}, true));
  roundStroke(c, kPictureWhite, 2.5);
  c.strokePath(gfx::Path::arc({27, 25}, 6, -kPicturePi / 3, kPicturePi / 3, true));
  c.strokePath(gfx::Path::arc({27, 25}, 11, -kPicturePi / 3, kPicturePi / 3, true));
}

void drawDamageBadge(gfx::Context& c) {  // a lightning bolt
  badgeDisc(c, kPictureRed);
  c.setFillColor(kPictureWhite);
  c.fillPath(polyline({{28, 10}, {15, 27}, {24, 27}, {21, 40}, {35, 22}, {26, 22}}, true));
}

// An illustration: a pale square, opaque for the JPEG ones, with the object on it.
void illustrationGround(gfx::Context& c, gfx::Color pale) {
  c.setFillColor(pale);
  // Covers the whole 50-point square, so an illustration has no transparent pixel; the test reads
  // this colour at both its corner and its probe pixel.
  c.fillRect({0, 0, kPictureSide, kPictureSide});
}

void drawCalculation(gfx::Context& c) {  // an abacus
  illustrationGround(c, gfx::Color::rgb(232, 246, 253));
  roundStroke(c, kPictureInk, 2.5);
  c.strokePath(gfx::Path::roundedRect({8, 10, 34, 30}, 3));
  const gfx::Color beads[] = {kPictureRed, kPictureOrange, kPictureGreen};
  for (int row = 0; row < 3; ++row) {
    // Rows sit at y 18, 25 and 32. Rows 0 and 2 get three beads and row 1 gets two, starting 3
    // points further right. Row 0 puts its beads at x 12, 18 and 24.
    const double y = 18 + row * 7;
    roundStroke(c, kPictureGrey, 1);
    // The wire runs from 9.5 to 40.5, inside the frame's edges at 8 and 42.
    c.strokePath(polyline({{9.5, y}, {40.5, y}}));
    c.setFillColor(beads[row]);
    for (int bead = 0; bead < 3 - row % 2; ++bead) c.fillEllipse({12 + bead * 6.0 + row * 3, y - 2.5, 5, 5});
  }
}

void drawHomework(gfx::Context& c) {  // an exercise book and a pencil
  illustrationGround(c, gfx::Color::rgb(255, 244, 229));
  c.setFillColor(kPictureWhite);
  c.fillPath(gfx::Path::roundedRect({9, 8, 24, 34}, 2));
  roundStroke(c, kPictureBlue, 1.5);
  c.strokePath(gfx::Path::roundedRect({9, 8, 24, 34}, 2));
  for (double y : {16.0, 22.0, 28.0, 34.0}) c.strokePath(polyline({{13, y}, {29, y}}));
  // The pencil is drawn in a moved and turned space; restore() drops the translation and the π/6
  // rotation so nothing drawn later inherits them.
  c.save();
  c.translate(36, 27);
  c.rotate(kPicturePi / 6);
  c.setFillColor(kPictureOrange);
  // In the turned space the body runs from y -16 to 8 and the light tip from 8 to 14, around the
  // origin placed at point (36, 27).
  c.fillRect({-3, -16, 6, 24});
  c.setFillColor(gfx::Color::rgb(255, 214, 170));
  c.fillPath(polyline({{-3, 8}, {3, 8}, {0, 14}}, true));
  c.restore();
}

void drawContest(gfx::Context& c) {  // a trophy
  illustrationGround(c, gfx::Color::rgb(255, 249, 225));
  const gfx::Color gold = gfx::Color::rgb(255, 193, 7);
  c.setFillColor(gold);
  // The arc from 0 to π around (25, 14) with radius 11 makes the bowl, and close() joins its ends.
  gfx::Path cup = gfx::Path::arc({25, 14}, 11, 0, kPicturePi, true);
  cup.close();
  c.fillPath(cup);
  c.fillRect({14, 10, 22, 4});
  roundStroke(c, gold, 2.5);
  // The handles are stroked ellipses on either side of the cup, from x 8 to 16 and from 34 to 42.
  c.strokeEllipse({8, 12, 8, 9});
  c.strokeEllipse({34, 12, 8, 9});
  c.fillRect({23, 24, 4, 8});
  c.fillPath(gfx::Path::roundedRect({16, 32, 18, 6}, 2));
}

void drawLevels(gfx::Context& c) {  // a flag on a hill top
  illustrationGround(c, gfx::Color::rgb(230, 247, 240));
  c.setFillColor(kPictureGreen);
  c.fillPath(polyline({{4, 44}, {25, 18}, {46, 44}}, true));
  roundStroke(c, kPictureInk, 2);
  c.strokePath(polyline({{25, 19}, {25, 6}}));
  c.setFillColor(kPictureRed);
  c.fillPath(polyline({{26, 6}, {36, 9.5}, {26, 13}}, true));
}

void drawChallenge(gfx::Context& c) {  // a target with an arrow in its middle
  illustrationGround(c, gfx::Color::rgb(253, 236, 236));
  const gfx::Color rings[] = {kPictureRed, kPictureWhite, kPictureRed};
  for (int i = 0; i < 3; ++i) {
    c.setFillColor(rings[i]);
    // Insets 7, 13 and 19 give circles 36, 24 and 12 points across, each drawn over the last, so
    // the rings alternate red, white, red.
    const double inset = 7 + i * 6;
    c.fillEllipse({inset, inset, kPictureSide - 2 * inset, kPictureSide - 2 * inset});
  }
  roundStroke(c, kPictureInk, 2.5);
  c.strokePath(polyline({{25, 25}, {41, 9}}));
  c.strokePath(polyline({{37, 8}, {42, 8}, {42, 13}}));
}

void drawCleanUp(gfx::Context& c) {  // a broom sweeping up, with sparkles
  illustrationGround(c, gfx::Color::rgb(240, 235, 250));
  roundStroke(c, gfx::Color::rgb(141, 110, 99), 3);
  c.strokePath(polyline({{38, 6}, {24, 28}}));
  c.setFillColor(kPictureOrange);
  c.fillPath(polyline({{19, 24}, {30, 31}, {24, 44}, {8, 36}}, true));
  c.setFillColor(kPicturePurple);
  for (const gfx::Point& p : {gfx::Point{36, 34}, gfx::Point{42, 26}, gfx::Point{10, 14}}) {
    // Each sparkle is an eight-point star, with tips 4 points out along the axes and inner corners
    // 1.2 points out on the diagonals.
    c.fillPath(polyline({{p.x, p.y - 4}, {p.x + 1.2, p.y - 1.2}, {p.x + 4, p.y}, {p.x + 1.2, p.y + 1.2},
                         {p.x, p.y + 4}, {p.x - 1.2, p.y + 1.2}, {p.x - 4, p.y}, {p.x - 1.2, p.y - 1.2}},
                        true));
  }
}

struct PictureEntry {
  const char* name;  // under kPath
  void (*draw)(gfx::Context&);
  PictureFormat format;
};

constexpr PictureEntry kPictures[] = {
    {"tags/speak@2x.png", drawSpeakBadge, PictureFormat::Png},
    {"tags/listen@2x.png", drawListenBadge, PictureFormat::Png},
    {"tags/class@2x.webp", drawClassBadge, PictureFormat::WebP},
    {"tags/help@2x.png", drawHelpBadge, PictureFormat::Png},
    {"tags/ontime@2x.png", drawOnTimeBadge, PictureFormat::Png},
    {"tags/teamwork@2x.png", drawTeamworkBadge, PictureFormat::Png},
    {"tags/distracted@2x.png", drawDistractedBadge, PictureFormat::Png},
    {"tags/missing@2x.png", drawMissingBadge, PictureFormat::Png},
    {"tags/noisy@2x.png", drawNoisyBadge, PictureFormat::Png},
    {"tags/damage@2x.png", drawDamageBadge, PictureFormat::Png},
    {"pictures/calculation@2x.jpg", drawCalculation, PictureFormat::Jpeg},
    {"pictures/homework@2x.webp", drawHomework, PictureFormat::WebP},
    {"pictures/contest@2x.jpg", drawContest, PictureFormat::Jpeg},
    {"pictures/levels@2x.webp", drawLevels, PictureFormat::WebP},
    {"pictures/challenge@2x.jpg", drawChallenge, PictureFormat::Jpeg},
    {"pictures/cleanup@2x.webp", drawCleanUp, PictureFormat::WebP},
};

// Lossy WebP of the image's straight (not premultiplied) RGBA, alpha kept.
std::string encodeWebPWithAlpha(const gfx::Image& image) {
  const int width = image.pixelWidth(), height = image.pixelHeight();
  std::vector<std::uint8_t> rgba;
  // One byte per channel and four per pixel, in rows from the top, matching the stride of width *
  // 4 given to the encoder.
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const gfx::Color color = image.pixelColor(x, y);
      for (double component : {color.r, color.g, color.b, color.a}) {
        // Components are scaled by 255 and rounded, so 0.5 gives 128 (127.5 rounds away from
        // zero).
        rgba.push_back(static_cast<std::uint8_t>(std::lround(component * 255)));
      }
    }
  }
  std::uint8_t* out = nullptr;
  // 90 is the lossy quality; the encoder allocates out, and WebPFree releases it once the bytes
  // are copied into the string.
  const std::size_t size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

DemoResource drawPicture(const PictureEntry& entry) {
  // 50 points at scale 2 give the 100 by 100 pixels the test decodes.
  gfx::Context context({kPictureSide, kPictureSide}, 2);
  entry.draw(context);
  const auto image = std::move(context).takeImage();
  switch (entry.format) {
    case PictureFormat::Png:
      return DemoResource::bytes("image/png", image->encodePNG());
    case PictureFormat::Jpeg:
      return DemoResource::bytes("image/jpeg", image->encodeJPEG(0.9));
    case PictureFormat::WebP:
      return DemoResource::bytes("image/webp", encodeWebPWithAlpha(*image));
  }
  return DemoResource::notFound();
}

}  // namespace

bool DemoRecordPictures::isSlow(const std::string& path) { return path.starts_with(kSlowPath); }

DemoResource DemoRecordPictures::picture(const std::string& path) const {
  // kSlowPath begins with kPath, so a slow path also starts with kPath; testing the slow prefix
  // first keeps "slow/" out of the name.
  const std::string base = isSlow(path) ? kSlowPath : kPath;
  // Only a path outside kPath fails here, since a slow path has already matched its own prefix.
  if (!path.starts_with(base)) return DemoResource::notFound();
  const std::string name = path.substr(base.size());
  for (const PictureEntry& entry : kPictures) {
    if (name != entry.name) continue;
    // The lock is held while drawing, so two first requests for one name draw it once. The cache
    // is keyed by name and shared by the slow and plain addresses.
    std::lock_guard lock(mutex_);
    auto drawn = drawn_.find(name);
    if (drawn == drawn_.end()) drawn = drawn_.emplace(name, drawPicture(entry)).first;
    return drawn->second;
  }
  return DemoResource::notFound();
}

fnd::Seconds DemoRecordPictures::slowDelay() const {
  // slowDelay_ shares the cache's mutex, so a delay set by a test is seen by the server's threads.
  std::lock_guard lock(mutex_);
  return slowDelay_;
}

void DemoRecordPictures::setSlowDelay(fnd::Seconds delay) {
  std::lock_guard lock(mutex_);
  slowDelay_ = delay;
}
