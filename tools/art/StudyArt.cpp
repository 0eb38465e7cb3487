#include "StudyArt.h"

#include <string>

#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Path.h"
#include "gfx/TextAttributes.h"

namespace {

const gfx::Color kStudyGrey = gfx::Color::rgb(153, 153, 153);
const gfx::Color kStudyLine = gfx::Color::rgb(230, 230, 230);
const gfx::Color kStudyOrange = gfx::Color::rgb(232, 150, 9);

gfx::Path studyTriangle(gfx::Point a, gfx::Point b, gfx::Point c) {
  gfx::Path path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.close();
  return path;
}

// `text` centred in `box`, in the system font.
void drawStudyCentredText(gfx::Context& c, const std::string& text, const gfx::Rect& box, gfx::Font font,
                          gfx::Color color) {
  gfx::TextAttributes attributes;
  attributes.font = font;
  attributes.color = color;
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = gfx::TextAlignment::Center;
  attributes.paragraphStyle = paragraph;
  const double lineHeight = font.ascender() - font.descender();
  c.drawText(gfx::AttributedString(text, attributes),
             gfx::Rect{box.x(), box.y() + (box.height() - lineHeight) / 2, box.width(), lineHeight});
}

// A grey chevron pointing down: the grade button opens a list.
void drawStudyArrowDown(gfx::Context& c) {
  c.setStrokeColor(kStudyGrey);
  c.setLineWidth(1.5);
  gfx::Path chevron;
  chevron.moveTo({1, 1});
  chevron.lineTo({5, 5});
  chevron.lineTo({9, 1});
  c.strokePath(chevron);
}

// A grey ring with a question mark: the legend.
void drawStudyQuestionMark(gfx::Context& c) {
  c.setStrokeColor(kStudyGrey);
  c.setLineWidth(1);
  c.strokeEllipse({1.5, 1.5, 17, 17});
  drawStudyCentredText(c, "?", {0, 0, 20, 20}, gfx::Font::boldSystemFont(12), kStudyGrey);
}

// A white pointer above the grade list, pointing at the grade button.
void drawStudyGradeArrow(gfx::Context& c) {
  c.setFillColor(gfx::Color::whiteColor());
  c.fillPath(studyTriangle({0, 8}, {8, 0}, {16, 8}));
}

// An open pointer standing on the summary's hairline, towards the chosen slice: white
// inside, so the line under it is broken where it stands.
void drawStudySummaryArrow(gfx::Context& c) {
  c.setFillColor(gfx::Color::whiteColor());
  c.fillPath(studyTriangle({0, 8}, {8, 0.5}, {16, 8}));
  c.setStrokeColor(kStudyLine);
  c.setLineWidth(0.5);
  gfx::Path sides;
  sides.moveTo({0, 7.75});
  sides.lineTo({8, 0.5});
  sides.lineTo({16, 7.75});
  c.strokePath(sides);
}

// A pale orange lozenge the level number is written on.
void drawStudyLevelIcon(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(255, 244, 222));
  c.fillPath(gfx::Path::roundedRect({0.5, 0.5, 25, 13}, 6.5));
  c.setStrokeColor(kStudyOrange);
  c.setLineWidth(0.8);
  c.strokePath(gfx::Path::roundedRect({0.5, 0.5, 25, 13}, 6.5));
}

// A gold crown: a member.
void drawStudyVipIcon(gfx::Context& c) {
  c.setFillColor(gfx::Color::rgb(255, 184, 0));
  c.fillPath(gfx::Path::roundedRect({0, 0, 14, 14}, 3));
  c.setFillColor(gfx::Color::whiteColor());
  gfx::Path crown;
  crown.moveTo({3, 10.5});
  crown.lineTo({2.5, 4.5});
  crown.lineTo({5.2, 6.8});
  crown.lineTo({7, 3.2});
  crown.lineTo({8.8, 6.8});
  crown.lineTo({11.5, 4.5});
  crown.lineTo({11, 10.5});
  crown.close();
  c.fillPath(crown);
}

// A medal on a ribbon with its place written on it.
void drawStudyMedal(gfx::Context& c, gfx::Color metal, gfx::Color rim, int place) {
  c.setFillColor(gfx::Color::rgb(240, 90, 80));
  c.fillPath(studyTriangle({4, 0}, {10, 0}, {11, 12}));
  c.setFillColor(gfx::Color::rgb(39, 150, 230));
  c.fillPath(studyTriangle({18, 0}, {12, 0}, {11, 12}));
  c.setFillColor(rim);
  c.fillEllipse({2, 10, 18, 18});
  c.setFillColor(metal);
  c.fillEllipse({4, 12, 14, 14});
  drawStudyCentredText(c, std::to_string(place), {2, 10, 18, 18}, gfx::Font::boldSystemFont(10),
                       gfx::Color::whiteColor());
}

}  // namespace

void appendStudyPictures(std::vector<ArtBook::Picture>& book) {
  const std::vector<int> scales = {2, 3};
  book.push_back({"arrow_down", "", {10, 6}, scales, drawStudyArrowDown});
  book.push_back({"question_mark", "", {20, 20}, scales, drawStudyQuestionMark});
  book.push_back({"report_grade_arrow", "", {16, 8}, scales, drawStudyGradeArrow});
  book.push_back({"learningSitustion_arrow_up", "", {16, 8}, scales, drawStudySummaryArrow});
  book.push_back({"default_level_icon", "", {26, 14}, scales, drawStudyLevelIcon});
  book.push_back({"default_vip_icon", "", {14, 14}, scales, drawStudyVipIcon});
  book.push_back({"report_rank_icon_1", "", {22, 30}, scales, [](gfx::Context& c) {
                    drawStudyMedal(c, gfx::Color::rgb(255, 196, 30), gfx::Color::rgb(235, 160, 0), 1);
                  }});
  book.push_back({"report_rank_icon_2", "", {22, 30}, scales, [](gfx::Context& c) {
                    drawStudyMedal(c, gfx::Color::rgb(190, 198, 210), gfx::Color::rgb(150, 160, 175), 2);
                  }});
  book.push_back({"report_rank_icon_3", "", {22, 30}, scales, [](gfx::Context& c) {
                    drawStudyMedal(c, gfx::Color::rgb(222, 150, 95), gfx::Color::rgb(190, 115, 60), 3);
                  }});
}
