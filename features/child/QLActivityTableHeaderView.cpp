/*
 * Builds the activity list header from a percent view, up to three count cells and a grey strip,
 * and fills it from a JSON payload. make() constructs the header and then calls setUpViews(),
 * which sets each cell's dot, separators and visibility by count type. setDataDic() turns payload
 * entries into a title, a percentage and count markup through the helpers at the top, then asks
 * for a layout. layoutSubviews() stacks the cells under the percent view and pins the strip to the
 * header's bottom.
 */
#include "features/child/QLActivityTableHeaderView.h"

#include <cmath>
#include <string>

#include "core/util/Screen+QLScale.h"
#include "core/util/View+SimCategory.h"
#include "features/child/QLActivityCountView.h"
#include "features/child/QLActivityPercentView.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "markup/MarkupConverter.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kStripColor = gfx::Color::rgb(250, 250, 250);
const gfx::Color kHairlineColor = gfx::Color::rgb(218, 218, 218);

// A payload entry as text: "" when missing or null; numbers as written, whole ones without
// a fraction.
std::string headerText(const fnd::Json& data, const char* key) {
  if (!data.is_object()) return "";
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_boolean()) return it->get<bool>() ? "1" : "0";
  // Whole floats print without a fraction (2.0 → "2"). Other floats and all integers go to dump(),
  // so 1.5 stays "1.5" and 12 stays "12". The 1e15 bound keeps the cast to long long in range.
  if (it->is_number_float()) {
    const double value = it->get<double>();
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
      return std::to_string(static_cast<long long>(value));
    }
  }
  return it->dump();
}

// A count as markup text: the value as typed, "0" when there is none.
std::string countValue(const fnd::Json& data, const char* key) {
  const std::string text = headerText(data, key);
  // Empty text, including an empty string in the payload, becomes "0". Anything else is passed as
  // a literal, so markup such as "<BigFont>9" is shown rather than parsed.
  return text.empty() ? "0" : markup::MarkupConverter::literal(text);
}

const markup::StyleBook& countStyleBook() {
  // Built once on first use, and the names match the tags used below. Each style's second entry is
  // empty, so the text carries no colour of its own.
  static const markup::StyleBook book = {
      {"BigFont", {gfx::Font::boldSystemFont(15), std::nullopt}},
      {"NormalFont", {gfx::Font::systemFont(12), std::nullopt}},
      {"NormalBigFont", {gfx::Font::boldSystemFont(12), std::nullopt}},
  };
  return book;
}

std::string scoreMarkup(const std::string& value, const char* caption) {
  // The newline puts the caption on a second line, under the value and its bold unit.
  return "<BigFont>" + value + "</BigFont><NormalBigFont>分</NormalBigFont><NormalFont>\n" +
         caption + "</NormalFont>";
}

std::string timesMarkup(const std::string& value, const char* caption) {
  // Here the unit tag sits inside NormalFont; the unit still comes out bold 12, as in scoreMarkup.
  return "<BigFont>" + value + "</BigFont><NormalFont><NormalBigFont>次</NormalBigFont>\n" +
         caption + "</NormalFont>";
}

// A percentage as a number; text that does not start with one, or none, reads 0.
double headerPercent(const fnd::Json& data, const char* key) {
  if (!data.is_object()) return 0;
  auto it = data.find(key);
  if (it == data.end()) return 0;
  if (it->is_number()) return it->get<double>();
  // atof reads a leading number, so "92.4" gives 92.4 and text without one gives 0. Null and other
  // types also give 0.
  if (it->is_string()) return std::atof(it->get<std::string>().c_str());
  return 0;
}

}  // namespace

std::shared_ptr<QLActivityTableHeaderView> QLActivityTableHeaderView::make(
    const gfx::Rect& frame, QLActivityCountType countType) {
  auto view = std::make_shared<QLActivityTableHeaderView>(frame, countType);
  view->setUpViews();
  return view;
}

QLActivityTableHeaderView::QLActivityTableHeaderView(const gfx::Rect& frame,
                                                     QLActivityCountType countType)
    : ui::View(frame), countType_(countType) {
  setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<QLActivityCountView> QLActivityTableHeaderView::makeCountView() {
  // The cell's bottom is set s(10) above the header's bottom, clear of the strip. layoutSubviews
  // later sets its top under the percent view.
  auto cell = QLActivityCountView::make({0, 0, ql_scaled(115), ql_scaled(45)});
  cell->setCountType(countType_);
  cell->setSeparateType(QLActivityCountView::kSeparateNone);
  setBottom(*cell, height(*this) - ql_scaled(10));
  return cell;
}

void QLActivityTableHeaderView::setUpViews() {
  const double screenWidth = ui::Screen::main().bounds().size.width;
  percentView_ = QLActivityPercentView::make({0, 0, screenWidth, ql_scaled(170)});
  addSubview(percentView_);

  leftCountView_ = makeCountView();
  middleCountView_ = makeCountView();
  rightCountView_ = makeCountView();
  // A behaviour header uses two cells, positive then negative, with a separator between them. Its
  // right cell is hidden and, below, is not added as a subview.
  if (countType_ == QLActivityCountType::Behaviour) {
    leftCountView_->setBehaviourType(QLActivityCountView::kBehaviourPositive);
    middleCountView_->setBehaviourType(QLActivityCountView::kBehaviourNegative);
    middleCountView_->setSeparateType(QLActivityCountView::kSeparateLeft);
    rightCountView_->setHidden(true);
  } else {
    // Study records use all three cells, with separators on both sides of the middle one.
    middleCountView_->setSeparateType(QLActivityCountView::kSeparateBoth);
  }
  addSubview(leftCountView_);
  addSubview(middleCountView_);
  if (countType_ == QLActivityCountType::StudyRecord) addSubview(rightCountView_);

  separateView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width(*this), ql_scaled(10)});
  separateView_->setBackgroundColor(kStripColor);
  // Two 0.5-high hairlines, one along the strip's top edge and one along its bottom edge.
  for (double y : {0.0, ql_scaled(10) - 0.5}) {
    auto hairline = std::make_shared<ui::View>(gfx::Rect{0, y, screenWidth, 0.5});
    hairline->setBackgroundColor(kHairlineColor);
    separateView_->addSubview(hairline);
  }
  addSubview(separateView_);
}

void QLActivityTableHeaderView::setDataDic(const fnd::Json& dataDic) {
  dataDic_ = dataDic;
  const bool behaviour = countType_ == QLActivityCountType::Behaviour;
  const std::string name = headerText(dataDic, "studentName");
  // A missing or null name leaves only the suffix. The percentage key and the caption both depend
  // on the count type.
  percentView_->setTitle(behaviour ? name + "的学校表现" : name + "的学习记录",
                         headerPercent(dataDic, behaviour ? "positiveRate" : "rightRateAverage"),
                         behaviour ? "积极向上" : "平均正确率");
  const auto& styles = countStyleBook();
  if (behaviour) {
    leftCountView_->attributedCountText(scoreMarkup(countValue(dataDic, "positiveScore"), "积极向上"),
                                        styles);
    middleCountView_->attributedCountText(
        scoreMarkup(countValue(dataDic, "negativeScore"), "需要修正"), styles);
    // The hidden right cell is still given empty text.
    rightCountView_->attributedCountText("", styles);
  } else {
    leftCountView_->attributedCountText(
        timesMarkup(countValue(dataDic, "homeworkMatchNum"), "作业与比赛"), styles);
    middleCountView_->attributedCountText(timesMarkup(countValue(dataDic, "PKNum"), "闯关与挑战"),
                                          styles);
    rightCountView_->attributedCountText(
        timesMarkup(countValue(dataDic, "errorCleanNum"), "错题扫除"), styles);
  }
  setNeedsLayout();
}

void QLActivityTableHeaderView::layoutSubviews() {
  ui::View::layoutSubviews();
  setCenterX(*percentView_, width(*this) / 2);
  // On a 375 screen, s(170) + s(15) gives 185. Each later cell starts at the previous cell's right
  // edge.
  const double countsTop = bottom(*percentView_) + ql_scaled(15);
  setTop(*leftCountView_, countsTop);
  setLeft(*leftCountView_, ql_scaled(15));
  setTop(*middleCountView_, countsTop);
  setLeft(*middleCountView_, right(*leftCountView_));
  setTop(*rightCountView_, countsTop);
  setLeft(*rightCountView_, right(*middleCountView_));
  // The strip ends at the header's bottom, so a 250-high header puts the 10-high strip at y 240.
  setBottom(*separateView_, height(*this));
}
