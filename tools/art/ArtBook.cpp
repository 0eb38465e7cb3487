#include "ArtBook.h"

#include <cmath>
#include <numbers>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

constexpr double kPi = std::numbers::pi;
const gfx::Color kTheme = gfx::Color::rgb(39, 184, 244);
const gfx::Color kLine = gfx::Color::rgb(218, 218, 218);
const gfx::Color kWhite = gfx::Color::whiteColor();
const std::vector<int> kPhoneScales = {2, 3};
constexpr int kFrames = 8;

// The overlay loading: eight dots on a white disc, the bright one turning clockwise.
void drawOverlayLoadingFrame(gfx::Context& c, int frame) {
  const gfx::Point centre{26.5, 27.5};
  c.setFillColor(kWhite);
  c.fillEllipse({centre.x - 24, centre.y - 24, 48, 48});
  for (int dot = 0; dot < kFrames; ++dot) {
    const int behind = (frame - dot + kFrames) % kFrames;
    const double alpha = std::max(1.0 - 0.2 * behind, 0.2);
    const double angle = -kPi / 2 + dot * 2 * kPi / kFrames;
    const gfx::Point at{centre.x + 14 * std::cos(angle), centre.y + 14 * std::sin(angle)};
    c.setFillColor(kTheme.withAlpha(alpha));
    c.fillEllipse({at.x - 3.5, at.y - 3.5, 7, 7});
  }
}

// The empty-page loading: a quarter arc running round a light track.
void drawEmptyLoadingFrame(gfx::Context& c, int frame) {
  const gfx::Point centre{26.5, 27.5};
  constexpr double radius = 18;
  c.setLineWidth(4);
  c.setStrokeColor(kLine);
  c.strokeEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
  const double start = -kPi / 2 + frame * 2 * kPi / kFrames;
  c.setStrokeColor(kTheme);
  c.setLineCap(gfx::LineCap::Round);
  c.strokePath(gfx::Path::arc(centre, radius, start, start + kPi / 2, true));
}

void strokeResultRing(gfx::Context& c) {
  c.setStrokeColor(kWhite);
  c.setLineWidth(2);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  c.strokeEllipse({2, 2, 23, 23});
}

void drawSuccessIcon(gfx::Context& c) {
  strokeResultRing(c);
  gfx::Path check;
  check.moveTo({8, 14});
  check.lineTo({12, 18});
  check.lineTo({19.5, 9.5});
  c.strokePath(check);
}

void drawErrorIcon(gfx::Context& c) {
  strokeResultRing(c);
  gfx::Path cross;
  cross.moveTo({9.5, 9.5});
  cross.lineTo({17.5, 17.5});
  cross.moveTo({17.5, 9.5});
  cross.lineTo({9.5, 17.5});
  c.strokePath(cross);
}

void drawWarningIcon(gfx::Context& c) {
  strokeResultRing(c);
  gfx::Path bar;
  bar.moveTo({13.5, 7.5});
  bar.lineTo({13.5, 15.5});
  c.strokePath(bar);
  c.setFillColor(kWhite);
  c.fillEllipse({12, 18, 3, 3});
}

// White page with the app's mark a little above the middle: a "Q" on a rounded square.
void drawLaunch(gfx::Context& c, gfx::Size size) {
  c.setFillColor(kWhite);
  c.fillRect({0, 0, size.width, size.height});
  const gfx::Point centre{size.width / 2, size.height * 0.4};
  constexpr double side = 96;
  c.setFillColor(kTheme);
  c.fillPath(gfx::Path::roundedRect({centre.x - side / 2, centre.y - side / 2, side, side}, 22));
  c.setStrokeColor(kWhite);
  c.setLineWidth(9);
  c.setLineCap(gfx::LineCap::Round);
  c.strokeEllipse({centre.x - 25, centre.y - 25, 50, 50});
  gfx::Path tail;
  tail.moveTo({centre.x + 12, centre.y + 12});
  tail.lineTo({centre.x + 29, centre.y + 29});
  c.strokePath(tail);
}

// The navigation bar's plate: plain white, the status bar's 20 points included.
void drawNavigationBar(gfx::Context& c) {
  c.setFillColor(kWhite);
  c.fillRect({0, 0, 320, 64});
}

// A bar's back chevron, its point at the left middle, in a 13 × 22 box.
void drawBackChevron(gfx::Context& c, gfx::Color color, double lineWidth) {
  c.setStrokeColor(color);
  c.setLineWidth(lineWidth);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path chevron;
  chevron.moveTo({11, 2});
  chevron.lineTo({2, 11});
  chevron.lineTo({11, 20});
  c.strokePath(chevron);
}

// The kit's close cross, in a 20 × 20 box.
void drawCloseCross(gfx::Context& c) {
  c.setStrokeColor(kWhite);
  c.setLineWidth(2.5);
  c.setLineCap(gfx::LineCap::Round);
  gfx::Path cross;
  cross.moveTo({3, 3});
  cross.lineTo({17, 17});
  cross.moveTo({17, 3});
  cross.lineTo({3, 17});
  c.strokePath(cross);
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string ArtBook::Picture::fileName(int scale) const {
  return name + "@" + std::to_string(scale) + "x" + suffix + ".png";
}

std::vector<ArtBook::Picture> ArtBook::pictures() {
  std::vector<Picture> book;
  for (int frame = 0; frame < kFrames; ++frame) {
    book.push_back({"overlayLoading" + twoDigits(frame + 1), "", {53, 55}, kPhoneScales,
                    [frame](gfx::Context& c) { drawOverlayLoadingFrame(c, frame); }});
    book.push_back({"loading_000" + twoDigits(frame), "", {53, 55}, kPhoneScales,
                    [frame](gfx::Context& c) { drawEmptyLoadingFrame(c, frame); }});
  }
  book.push_back({"icon_loading_success", "", {27, 27}, kPhoneScales, drawSuccessIcon});
  book.push_back({"icon_loading_error", "", {27, 27}, kPhoneScales, drawErrorIcon});
  book.push_back({"icon_loading_warning", "", {27, 27}, kPhoneScales, drawWarningIcon});
  book.push_back({"bg_navigation_bar", "", {320, 64}, kPhoneScales, drawNavigationBar});

  // Bar items: the kit's white back and close icons for coloured bars, the pressed back
  // icon in the pressed title's green, and the app's dark back icon for its white bars.
  book.push_back({"simBackIcon", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, kWhite, 2.5); }});
  book.push_back({"simBackIcon_press", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, gfx::Color::rgb(106, 196, 160), 2.5); }});
  book.push_back({"simCloseIcon", "", {20, 20}, kPhoneScales, drawCloseCross});
  book.push_back({"backIcon", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, gfx::Color::rgb(51, 51, 51), 2); }});

  // Launch pictures of the portrait screens the app runs on (systems 7 and 8 on).
  struct Launch {
    const char* name;
    const char* suffix;
    gfx::Size size;
    int scale;
  };
  for (const Launch& launch : {Launch{"LaunchImage", "", {320, 480}, 2},
                               Launch{"LaunchImage-700", "", {320, 480}, 2},
                               Launch{"LaunchImage-568h", "", {320, 568}, 2},
                               Launch{"LaunchImage-700-568h", "", {320, 568}, 2},
                               Launch{"LaunchImage-800-667h", "", {375, 667}, 2},
                               Launch{"LaunchImage-800-Portrait-736h", "", {414, 736}, 3},
                               Launch{"LaunchImage-Portrait", "~ipad", {768, 1024}, 2},
                               Launch{"LaunchImage-700-Portrait", "~ipad", {768, 1024}, 2}}) {
    const gfx::Size size = launch.size;
    book.push_back({launch.name, launch.suffix, size, {launch.scale},
                    [size](gfx::Context& c) { drawLaunch(c, size); }});
  }
  return book;
}
