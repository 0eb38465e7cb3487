#include "ArtBook.h"

#include <cmath>
#include <numbers>

#include "AssociationArt.h"
#include "ChartArt.h"
#include "ChildActivityArt.h"
#include "FeedArt.h"
#include "GuideArt.h"
#include "MediaArt.h"
#include "MineArt.h"
#include "PhotoBrowserArt.h"
#include "QuestionArt.h"
#include "StudyArt.h"
#include "VideoArt.h"

#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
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

// The app's mark: a white "Q" on a theme-blue rounded square, drawn at 96 points and scaled.
void drawMark(gfx::Context& c, gfx::Point centre, double side) {
  const double k = side / 96;
  c.setFillColor(kTheme);
  c.fillPath(gfx::Path::roundedRect({centre.x - side / 2, centre.y - side / 2, side, side}, 22 * k));
  c.setStrokeColor(kWhite);
  c.setLineWidth(9 * k);
  c.setLineCap(gfx::LineCap::Round);
  c.strokeEllipse({centre.x - 25 * k, centre.y - 25 * k, 50 * k, 50 * k});
  gfx::Path tail;
  tail.moveTo({centre.x + 12 * k, centre.y + 12 * k});
  tail.lineTo({centre.x + 29 * k, centre.y + 29 * k});
  c.strokePath(tail);
}

// White page with the app's mark a little above the middle.
void drawLaunch(gfx::Context& c, gfx::Size size) {
  c.setFillColor(kWhite);
  c.fillRect({0, 0, size.width, size.height});
  drawMark(c, {size.width / 2, size.height * 0.4}, 96);
}

void drawCentredText(gfx::Context& c, const std::string& text, const gfx::Font& font,
                     gfx::Color color, const gfx::Rect& rect) {
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = gfx::TextAlignment::Center;
  c.drawText(gfx::AttributedString(text, {font, color, paragraph}), rect);
}

// The start screen's title: the product's name, with a short line under it. `k` scales the
// phone's 200 × 44 to the iPad's.
void drawLoginTitle(gfx::Context& c, double k) {
  drawCentredText(c, "Quillor家长", gfx::Font::boldSystemFont(26 * k), kTheme, {0, 0, 200 * k, 36 * k});
  c.setFillColor(kTheme.withAlpha(0.35));
  c.fillPath(gfx::Path::roundedRect({70 * k, 39 * k, 60 * k, 3 * k}, 1.5 * k));
}

// The start screen's picture: a report card with rising bars and a tick, over a line that
// says what the app is for. `k` scales the phone's 260 × 150.
void drawLoginTip(gfx::Context& c, double k) {
  const gfx::Rect card{70 * k, 4 * k, 120 * k, 96 * k};
  c.setFillColor(gfx::Color::rgb(234, 247, 253));
  c.fillPath(gfx::Path::roundedRect(card, 10 * k));
  c.setStrokeColor(kTheme);
  c.setLineWidth(2 * k);
  c.strokePath(gfx::Path::roundedRect(card, 10 * k));
  const double heights[] = {24, 40, 56};
  for (int i = 0; i < 3; ++i) {
    const double h = heights[i] * k;
    c.setFillColor(kTheme.withAlpha(0.45 + 0.25 * i));
    c.fillPath(gfx::Path::roundedRect({(88 + 24 * i) * k, card.maxY() - 14 * k - h, 14 * k, h}, 3 * k));
  }
  c.setFillColor(gfx::Color::rgb(255, 183, 77));
  c.fillEllipse({166 * k, 14 * k, 36 * k, 36 * k});
  c.setStrokeColor(kWhite);
  c.setLineWidth(4 * k);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path tick;
  tick.moveTo({175 * k, 32 * k});
  tick.lineTo({182 * k, 39 * k});
  tick.lineTo({194 * k, 25 * k});
  c.strokePath(tick);
  drawCentredText(c, "随时了解孩子的学习与成长", gfx::Font::systemFont(15 * k),
                  gfx::Color::rgb(120, 120, 120), {0, 116 * k, 260 * k, 26 * k});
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

// A list row's disclosure mark: a thin chevron pointing right, in an 8 × 13 box.
void drawDisclosureChevron(gfx::Context& c, gfx::Color color) {
  c.setStrokeColor(color);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path chevron;
  chevron.moveTo({1.5, 1.5});
  chevron.lineTo({6.5, 6.5});
  chevron.lineTo({1.5, 11.5});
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

// The pull-to-refresh frames, 24 points square: 1 to 20 grow a theme-blue arc clockwise
// from the top as the list is pulled; 21 closes the ring; 22 to 30 let its start run after
// its end, so looping 22-30 then 1-20 reads as a ring that chases itself round.
void drawHudFrame(gfx::Context& c, int frame) {
  const gfx::Point centre{12, 12};
  constexpr double radius = 9;
  c.setLineWidth(2.5);
  c.setLineCap(gfx::LineCap::Round);
  c.setStrokeColor(kLine);
  c.strokeEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
  c.setStrokeColor(kTheme);
  const double top = -kPi / 2;
  if (frame <= 20) {
    const double sweep = frame * (1.8 * kPi) / 20;
    c.strokePath(gfx::Path::arc(centre, radius, top, top + sweep, true));
  } else if (frame == 21) {
    c.strokeEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
  } else {
    const double start = (frame - 21) * (1.8 * kPi) / 10;
    c.strokePath(gfx::Path::arc(centre, radius, top + start, top + 2 * kPi, true));
  }
}

// The back chevron of the navigation bar, dark grey on clear, 24 points square.
void drawNavigationBack(gfx::Context& c) {
  c.setStrokeColor(gfx::Color::rgb(51, 51, 51));
  c.setLineWidth(2.5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path chevron;
  chevron.moveTo({15, 4});
  chevron.lineTo({7, 12});
  chevron.lineTo({15, 20});
  c.strokePath(chevron);
}

// Tab icons, 25 points square, drawn in one colour: grey for the normal state, theme blue
// for the selected one.
void drawTabChild(gfx::Context& c, gfx::Color color) {
  c.setFillColor(color);
  c.fillEllipse({8, 2.5, 9, 9});
  c.fillPath(gfx::Path::roundedRect({4, 13.5, 17, 9.5}, 4.5));
}

void drawTabActivity(gfx::Context& c, gfx::Color color) {
  c.setStrokeColor(color);
  c.setLineWidth(2);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path bubble = gfx::Path::roundedRect({3, 4, 19, 14}, 3.5);
  c.strokePath(bubble);
  gfx::Path tail;
  tail.moveTo({8, 18});
  tail.lineTo({7, 22.5});
  tail.lineTo({12.5, 18});
  c.strokePath(tail);
  c.setFillColor(color);
  for (double x : {8.0, 12.5, 17.0}) c.fillEllipse({x - 1.25, 9.75, 2.5, 2.5});
}

void drawTabStudies(gfx::Context& c, gfx::Color color) {
  c.setFillColor(color);
  c.fillPath(gfx::Path::roundedRect({4, 13, 4, 9}, 1));
  c.fillPath(gfx::Path::roundedRect({10.5, 6, 4, 16}, 1));
  c.fillPath(gfx::Path::roundedRect({17, 10, 4, 12}, 1));
}

void drawTabStudyLand(gfx::Context& c, gfx::Color color) {
  // A five-pointed star.
  c.setFillColor(color);
  gfx::Path star;
  const gfx::Point centre{12.5, 13};
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 10.5 : 4.5;
    const double angle = -kPi / 2 + i * kPi / 5;
    const gfx::Point p{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
    if (i == 0) {
      star.moveTo(p);
    } else {
      star.lineTo(p);
    }
  }
  star.close();
  c.fillPath(star);
}

void drawTabMine(gfx::Context& c, gfx::Color color) {
  c.setStrokeColor(color);
  c.setLineWidth(2);
  c.strokeEllipse({3, 3, 19, 19});
  c.setFillColor(color);
  c.fillEllipse({9.5, 7, 6, 6});
  gfx::Path shoulders = gfx::Path::arc({12.5, 20.5}, 5.5, kPi, 2 * kPi, true);
  shoulders.close();
  c.fillPath(shoulders);
}

// A pale cloud cut by a white zigzag, for a page that failed to load.
void drawLoadError(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(226, 230, 235));
  c.fillEllipse({30, 28, 44, 44});
  c.fillEllipse({56, 8, 56, 56});
  c.fillEllipse({92, 26, 40, 40});
  c.fillPath(gfx::Path::roundedRect({44, 44, 76, 28}, 14));
  c.setStrokeColor(kWhite);
  c.setLineWidth(5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path crack;
  crack.moveTo({84, 10});
  crack.lineTo({76, 32});
  crack.lineTo({90, 42});
  crack.lineTo({80, 70});
  c.strokePath(crack);
  c.setFillColor(gfx::Color::rgb(199, 204, 210));
  for (double x : {60.0, 80.0, 100.0}) c.fillEllipse({x - 2.5, 76, 5, 5});
}

// The account fields' pictures. Icons are 20 points square in the fields' grey.
const gfx::Color kFieldGrey = gfx::Color::rgb(170, 170, 170);

// The field's clear button: a white cross on a light grey disc, 16 points square.
void drawTextFieldClear(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(199, 199, 199));
  c.fillEllipse({0, 0, 16, 16});
  c.setStrokeColor(kWhite);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  gfx::Path cross;
  cross.moveTo({5, 5});
  cross.lineTo({11, 11});
  cross.moveTo({11, 5});
  cross.lineTo({5, 11});
  c.strokePath(cross);
}

// A mobile phone: a rounded body with a speaker slit and a home dot.
void drawPhoneIcon(gfx::Context& c) {
  c.setStrokeColor(kFieldGrey);
  c.setLineWidth(1.5);
  c.strokePath(gfx::Path::roundedRect({5, 1.5, 10, 17}, 2));
  c.setFillColor(kFieldGrey);
  c.fillRect({8.5, 3.5, 3, 1});
  c.fillEllipse({9, 14.5, 2, 2});
}

// A padlock: a shackle over a rounded body with a keyhole.
void drawPadlockIcon(gfx::Context& c) {
  c.setStrokeColor(kFieldGrey);
  c.setLineWidth(1.5);
  c.strokePath(gfx::Path::arc({10, 8}, 4, kPi, 2 * kPi, true));
  gfx::Path sides;
  sides.moveTo({6, 8});
  sides.lineTo({6, 9});
  sides.moveTo({14, 8});
  sides.lineTo({14, 9});
  c.strokePath(sides);
  c.strokePath(gfx::Path::roundedRect({3.5, 9, 13, 9.5}, 2));
  c.setFillColor(kFieldGrey);
  c.fillRect({9.25, 12, 1.5, 3.5});
}

// A speech bubble with three dots: the code that comes by SMS.
void drawSmsCodeIcon(gfx::Context& c) {
  c.setStrokeColor(kFieldGrey);
  c.setLineWidth(1.5);
  c.setLineJoin(gfx::LineJoin::Round);
  gfx::Path bubble = gfx::Path::roundedRect({2, 3, 16, 11.5}, 3);
  c.strokePath(bubble);
  gfx::Path tail;
  tail.moveTo({6, 14.5});
  tail.lineTo({5.5, 18});
  tail.lineTo({10, 14.5});
  c.strokePath(tail);
  c.setFillColor(kFieldGrey);
  for (double x : {5.75, 9.25, 12.75}) c.fillEllipse({x, 8, 1.5, 1.5});
}

// The eye of the password field, 20 × 12: closed (a lid with lashes) while the text is
// hidden, open in the theme blue while it shows.
void drawEye(gfx::Context& c, bool open) {
  c.setStrokeColor(open ? kTheme : kFieldGrey);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  // The open eye's lids are arcs of radius 11.25 that meet at its corners (1, 6) and (19, 6).
  constexpr double lid = 11.25;
  if (open) {
    c.strokePath(gfx::Path::arc({10, 12.75}, lid, -kPi * 0.795, -kPi * 0.205, true));
    c.strokePath(gfx::Path::arc({10, -0.75}, lid, kPi * 0.205, kPi * 0.795, true));
    c.setFillColor(kTheme);
    c.fillEllipse({7.5, 3.5, 5, 5});
    return;
  }
  c.strokePath(gfx::Path::arc({10, -3}, lid, kPi * 0.205, kPi * 0.795, true));
  gfx::Path lashes;
  for (double x : {5.0, 10.0, 15.0}) {
    double y = -3 + std::sqrt(lid * lid - (x - 10) * (x - 10));
    lashes.moveTo({x, y});
    lashes.lineTo({x + (x - 10) * 0.3, y + 2.5});
  }
  c.strokePath(lashes);
}

// The kit alert's separator between buttons: one point wide in the line colour.
void drawPartLine(gfx::Context& c) {
  c.setFillColor(kLine);
  c.fillRect({0, 0, 1, 40});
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
  book.push_back({"empty_loadError", "", {159, 82}, kPhoneScales, drawLoadError});
  book.push_back({"bg_navigation_bar", "", {320, 64}, kPhoneScales, drawNavigationBar});

  // Bar items: the kit's white back and close icons for coloured bars, the pressed back
  // icon in the pressed title's green, and the app's dark back icon for its white bars.
  book.push_back({"simBackIcon", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, kWhite, 2.5); }});
  book.push_back({"simBackIcon_press", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, gfx::Color::rgb(106, 196, 160), 2.5); }});
  book.push_back({"simCloseIcon", "", {20, 20}, kPhoneScales, drawCloseCross});
  book.push_back({"icon_tree_accessory", "", {8, 13}, kPhoneScales,
                  [](gfx::Context& c) { drawDisclosureChevron(c, gfx::Color::rgb(199, 199, 204)); }});
  book.push_back({"icon_tree_accessory_high", "", {8, 13}, kPhoneScales,
                  [](gfx::Context& c) { drawDisclosureChevron(c, gfx::Color::rgb(142, 142, 147)); }});
  book.push_back({"mine_right_arrow", "", {8, 13}, kPhoneScales,
                  [](gfx::Context& c) { drawDisclosureChevron(c, gfx::Color::rgb(199, 199, 204)); }});
  book.push_back({"backIcon", "", {13, 22}, kPhoneScales,
                  [](gfx::Context& c) { drawBackChevron(c, gfx::Color::rgb(51, 51, 51), 2); }});
  for (int frame = 1; frame <= 30; ++frame) {
    book.push_back({"hud_" + std::to_string(frame), "", {24, 24}, kPhoneScales,
                    [frame](gfx::Context& c) { drawHudFrame(c, frame); }});
  }
  book.push_back({"icon_navigation_back", "", {24, 24}, kPhoneScales, drawNavigationBack});
  book.push_back({"btn_textfield_clear", "", {16, 16}, kPhoneScales, drawTextFieldClear});
  book.push_back({"login_phone_left_disable", "", {20, 20}, kPhoneScales, drawPhoneIcon});
  book.push_back({"login_pwd_left_disable", "", {20, 20}, kPhoneScales, drawPadlockIcon});
  book.push_back({"login_vcode_disable", "", {20, 20}, kPhoneScales, drawSmsCodeIcon});
  book.push_back({"login_pwd_eye_disable", "", {20, 12}, kPhoneScales,
                  [](gfx::Context& c) { drawEye(c, /*open=*/false); }});
  book.push_back({"login_pwd_eye", "", {20, 12}, kPhoneScales, [](gfx::Context& c) { drawEye(c, /*open=*/true); }});
  book.push_back({"part_line", "", {1, 40}, kPhoneScales, drawPartLine});

  // The account pages: the start screen's title and picture (larger on iPad), the app's
  // and mark.
  const std::vector<int> kPadScales = {2};
  constexpr double kPad = 1.5;
  book.push_back({"login_root_title", "", {200, 44}, kPhoneScales,
                  [](gfx::Context& c) { drawLoginTitle(c, 1); }});
  book.push_back({"login_root_title_ipad", "", {200 * kPad, 44 * kPad}, kPadScales,
                  [](gfx::Context& c) { drawLoginTitle(c, kPad); }});
  book.push_back({"login_root_tipimg", "", {260, 150}, kPhoneScales,
                  [](gfx::Context& c) { drawLoginTip(c, 1); }});
  book.push_back({"login_root_tipimg_ipad", "", {260 * kPad, 150 * kPad}, kPadScales,
                  [](gfx::Context& c) { drawLoginTip(c, kPad); }});
  book.push_back({"login_root_icon", "", {80, 80}, kPhoneScales,
                  [](gfx::Context& c) { drawMark(c, {40, 40}, 80); }});
  for (int page = 1; page <= 3; ++page) {
    book.push_back({"icon_guide_" + std::to_string(page), "", {315, 315}, kPhoneScales,
                    [page](gfx::Context& c) { drawGuidePicture(c, page); }});
  }
  book.push_back({"icon_about_logo", "", {76, 76}, kPhoneScales,
                  [](gfx::Context& c) { drawMark(c, {38, 38}, 76); }});
  struct Tab {
    const char* name;
    void (*draw)(gfx::Context&, gfx::Color);
  };
  const gfx::Color tabGrey = gfx::Color::rgb(95, 100, 110);
  for (const Tab& tab : {Tab{"icon_tab_child", drawTabChild}, Tab{"icon_tab_activity", drawTabActivity},
                         Tab{"icon_tab_studies", drawTabStudies},
                         Tab{"icon_tab_studyLand", drawTabStudyLand},
                         Tab{"icon_tab_mine", drawTabMine}}) {
    auto draw = tab.draw;
    book.push_back({tab.name, "", {25, 25}, kPhoneScales,
                    [draw, tabGrey](gfx::Context& c) { draw(c, tabGrey); }});
    book.push_back({std::string(tab.name) + "_selected", "", {25, 25}, kPhoneScales,
                    [draw](gfx::Context& c) { draw(c, kTheme); }});
  }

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
  appendAssociationPictures(book);
  appendMinePictures(book);
  appendFeedPictures(book);
  appendStudyPictures(book);
  appendChartPictures(book);
  appendVideoPictures(book);
  appendChildActivityPictures(book);
  appendMediaPictures(book);
  appendPhotoBrowserPictures(book);
  appendQuestionPictures(book);
  return book;
}
