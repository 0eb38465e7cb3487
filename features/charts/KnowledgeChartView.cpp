/*
 * Puts a pie chart under a white disc and a round title button. Pie selections come back through
 * the delegate, and the centre tap closes the pie; both reach pieBlock_. hasData_ decides whether
 * the count shows and whether the title moves below it. The pie must be set up before the title
 * views, since those read hasData_.
 */
#include "features/charts/KnowledgeChartView.h"

#include <algorithm>

#include "features/charts/PieChartView.h"
#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "markup/MarkupConverter.h"
#include "markup/MarkupStyle.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {
constexpr double kDiscSide = 144;
constexpr double kButtonSide = 110;
const gfx::Color kChartTextColor = gfx::Color::rgb(51, 51, 51);

// The count in bold 24 followed by "个" in 15.
gfx::AttributedString knowledgeCountText(const std::string& count) {
  // Built once, on the first call, and shared by every chart.
  static const markup::StyleBook kCountStyles = {
      {"BigFont", {gfx::Font::boldSystemFont(24), std::nullopt}},
      {"SmallFont", {gfx::Font::systemFont(15), std::nullopt}},
  };
  return markup::MarkupConverter::attributedString(
      "<BigFont>" + markup::MarkupConverter::literal(count) + "</BigFont><SmallFont>个</SmallFont>", kCountStyles);
}
}  // namespace

std::shared_ptr<KnowledgeChartView> KnowledgeChartView::initWithFrame(
    const gfx::Rect& frame, const std::string& title, std::vector<double> values, std::vector<gfx::Color> colors,
    std::vector<std::string> letters, const std::string& count) {
  auto view = std::make_shared<KnowledgeChartView>(frame);
  // Must precede setupChartTitleView, which reads the hasData_ set here.
  view->setupPieChartView(std::move(values), std::move(colors), std::move(letters));
  view->setupChartTitleView(title, count);
  return view;
}

KnowledgeChartView::KnowledgeChartView(const gfx::Rect& frame) : ui::View(frame) {}

void KnowledgeChartView::setupPieChartView(std::vector<double> values, std::vector<gfx::Color> colors,
                                           std::vector<std::string> letters) {
  // A share of a rate is drawn: the count of learnt points means something.
  hasData_ = std::any_of(letters.begin(), letters.end(), [](const std::string& letter) { return letter != "N"; });
  // With no letters, or only "N" letters, hasData_ is false and the count stays hidden.
  pieChartView_ = PieChartView::initWithFrame({0, 0, bounds().width(), bounds().height()}, std::move(values),
                                              std::move(colors), std::move(letters));
  // The chart is the pie's delegate, so selections arrive in selectedFinish.
  pieChartView_->setDelegate(std::static_pointer_cast<PieChartViewDelegate>(sharedAs<KnowledgeChartView>()));
  // At index 0, the pie lies under the disc and button added afterwards.
  insertSubview(pieChartView_, 0);
}

void KnowledgeChartView::setupChartTitleView(const std::string& title, const std::string& count) {
  double w = bounds().width(), h = bounds().height();
  // Centred in the chart: a 300 × 300 frame puts the 144 disc at 78, 78.
  discView_ = std::make_shared<ui::View>(gfx::Rect{(w - kDiscSide) / 2, (h - kDiscSide) / 2, kDiscSide, kDiscSide});
  discView_->setBackgroundColor(gfx::Color::whiteColor());
  discView_->layer()->setCornerRadius(kDiscSide / 2);
  discView_->layer()->setMasksToBounds(true);
  // Taps on the ring of the disc outside the button reach the pie and turn it.
  discView_->setUserInteractionEnabled(false);
  addSubview(discView_);

  gfx::Point middle = discView_->center();
  // Centred on the disc, leaving a 17-point ring (144 − 110, halved) around the 110 button.
  centerButton_ = ui::Button::make(ui::ButtonType::Custom, {middle.x - kButtonSide / 2, middle.y - kButtonSide / 2,
                                                            kButtonSide, kButtonSide});
  centerButton_->setBackgroundColor(gfx::Color::whiteColor());
  centerButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Center);
  centerButton_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  centerButton_->setTitle(title);
  centerButton_->setTitleColor(kChartTextColor);
  centerButton_->titleLabel()->setFont(gfx::Font::systemFont(13));
  // With a count above the middle, the title sits below it.
  if (hasData_) centerButton_->setTitleEdgeInsets({21, 0, 0, 0});
  centerButton_->layer()->setCornerRadius(kButtonSide / 2);
  centerButton_->layer()->setMasksToBounds(true);
  std::weak_ptr<KnowledgeChartView> weak = sharedAs<KnowledgeChartView>();
  centerButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->clickPieCenterButton();
      },
      ui::ControlEventTouchUpInside);
  addSubview(centerButton_);

  // Its bottom just above the button's middle.
  countLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, kButtonSide / 2 - 1 - 20, kButtonSide, 20});
  countLabel_->setTextAlignment(gfx::TextAlignment::Center);
  countLabel_->setTextColor(kChartTextColor);
  countLabel_->setFont(gfx::Font::systemFont(13));
  countLabel_->setAttributedText(knowledgeCountText(count));
  countLabel_->setHidden(!hasData_);
  centerButton_->addSubview(countLabel_);
}

void KnowledgeChartView::reloadKnowledgeChartView() { pieChartView_->reloadChart(); }

void KnowledgeChartView::stopOpenlayer() { pieChartView_->setCanLayerOpen(false); }

void KnowledgeChartView::clickPieCenterButton() {
  // The pie is closed first, then the block is told −1 and false, meaning no slice is chosen.
  pieChartView_->closeOutPie();
  if (pieBlock_) pieBlock_(-1, false);
}

// The pie's index and needDisplayPie go on to the block unchanged; the float is not used.
void KnowledgeChartView::selectedFinish(PieChartView&, std::ptrdiff_t index, float, bool needDisplayPie) {
  if (pieBlock_) pieBlock_(index, needDisplayPie);
}
