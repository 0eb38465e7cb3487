/*
 * Builds and runs a bottom action sheet: a window-sized view holding a dimmed backdrop and a white
 * panel that is laid out only when showInView runs. initWithTitle makes the sheet, and setUp adds
 * the backdrop, the panel and the sheet-wide tap. The setters then fill in the blocks, and
 * showInView stacks the title, lines and buttons into the panel from the top down, sizes the panel
 * to the stack and slides it up. A press goes through actionButtonPressed to hideAlert, which
 * slides the panel down and removes the sheet when the slide ends, and a process-wide list lets
 * dismissAll remove every listed sheet without animation.
 */
#include "kit/SimActionSheet.h"

#include <utility>

#include "fnd/ShownList.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {
const gfx::Color kLineColor = gfx::Color::rgb(230, 230, 230);
const gfx::Color kGapColor = gfx::Color::rgb(238, 239, 240);
const gfx::Color kButtonTitleColor = gfx::Color::rgb(94, 97, 102);
constexpr unsigned kSlideCurve = ui::ViewAnimationOptionCurveEaseOut;

// The sheets in a view now; each leaves the list when it is removed.
fnd::ShownList<SimActionSheet>& shownSheets() {
  // Allocated once and never deleted, so the list outlives static destruction at exit.
  static auto* sheets = new fnd::ShownList<SimActionSheet>();
  return *sheets;
}
}  // namespace

SimActionSheet::SimActionSheet(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<SimActionSheet> SimActionSheet::initWithTitle(std::optional<std::string> title) {
  const auto& windows = ui::Application::shared().windows();
  // With no window the sheet starts with an empty frame.
  gfx::Rect frame = windows.empty() ? gfx::Rect{} : windows.front()->frame();
  auto sheet = std::make_shared<SimActionSheet>(frame);
  sheet->title_ = std::move(title);
  // setUp runs after make_shared because it takes a weak pointer to the sheet through sharedAs.
  sheet->setUp();
  return sheet;
}

void SimActionSheet::setUp() {
  backdrop_ = std::make_shared<ui::View>(gfx::Rect{{0, 0}, frame().size});
  // Flexible width and height keep the backdrop covering the sheet if the sheet is resized.
  backdrop_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  backdrop_->setBackgroundColor(gfx::Color::white(0.2, 0.3));
  addSubview(backdrop_);
  panel_ = std::make_shared<ui::View>();
  panel_->setBackgroundColor(gfx::Color::whiteColor());
  // A tap on the panel is the panel's: it keeps the sheet's own tap from closing it.
  panel_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
  addSubview(panel_);
  // The closure holds only a weak pointer: the sheet owns the recognizer, so a strong capture
  // would keep the sheet alive through its own recognizer.
  std::weak_ptr<SimActionSheet> weakSelf = sharedAs<SimActionSheet>();
  auto tap = std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
    if (auto self = weakSelf.lock()) self->hideAlert();
  });
  tap->setCancelsTouchesInView(true);
  addGestureRecognizer(tap);
}

// The count block is called afresh on each use, so a changed block changes later layouts and
// presses; an unset block gives 0, and a negative count is clamped to 0.
int SimActionSheet::buttonCount() const { return totalBtnCount_ ? std::max(0, totalBtnCount_()) : 0; }

std::shared_ptr<ui::Button> SimActionSheet::btnForIndex(long index) {
  auto button = ui::Button::make(ui::ButtonType::Custom);
  button->setTag(static_cast<int>(index));
  std::string title = "取消";
  // Any index at or past the count is the cancel button; below it, the title block gives the
  // title, or an empty string when unset.
  if (index < buttonCount()) title = btnTitleForIndex_ ? btnTitleForIndex_(index) : "";
  button->setTitle(title);
  // The colour block is also asked for the cancel button's index, which equals the count.
  button->setTitleColor(btnTextColorForIndex_ ? btnTextColorForIndex_(index) : kButtonTitleColor);
  button->titleLabel()->setFont(gfx::Font::systemFont(btnFontSize_));
  std::weak_ptr<SimActionSheet> weakSelf = sharedAs<SimActionSheet>();
  // The captured index, not the tag, reaches actionButtonPressed, which compares it against the
  // count again at press time.
  button->addTarget(
      [weakSelf, index](ui::Control&, const ui::Event*) { if (auto self = weakSelf.lock()) self->actionButtonPressed(index); },
      ui::ControlEventTouchUpInside);
  return button;
}

std::shared_ptr<ui::View> SimActionSheet::addLine(double y, gfx::Color color, double height) {
  // Lines span the sheet's full width and go into the panel, so y is in panel coordinates.
  auto line = std::make_shared<ui::View>(gfx::Rect{0, y, bounds().size.width, height});
  line->setBackgroundColor(color);
  panel_->addSubview(line);
  return line;
}

std::shared_ptr<ui::Label> SimActionSheet::addTitleLabel(const std::string& text, double fontSize, gfx::Color color,
                                                         double y) {
  double width = bounds().size.width - 2 * kSideMargin;
  auto label = std::make_shared<ui::Label>();
  label->setNumberOfLines(2);
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->setText(text);
  label->setFont(gfx::Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setBackgroundColor(gfx::Color::whiteColor());
  // The width is the sheet width less two side margins, with at most two lines; on a 320-wide
  // sheet the label is 300 wide, and one 13-pt line fits in 19.
  double height = label->sizeThatFits({width, 1e9}).height;
  label->setFrame({kSideMargin, y, width, height});
  panel_->addSubview(label);
  return label;
}

void SimActionSheet::showInView(const std::shared_ptr<ui::View>& view) {
  view->addSubview(sharedAs<SimActionSheet>());
  // hideAlert's completion takes the sheet back off this list.
  shownSheets().add(sharedAs<SimActionSheet>());
  double width = bounds().size.width;
  // The column top to bottom, as its constraints would place it.
  double y = 0;
  if (title_) {
    auto title = addTitleLabel(*title_, titleFontSize_, titleColor_, kTitleMargin);
    y = title->frame().maxY();
    if (subtitle_) {
      auto subtitle = addTitleLabel(*subtitle_, subtitleFontSize_, subtitleColor_, y + kTitleGap);
      y = subtitle->frame().maxY();
    }
    // The title block ends 12 below the last label, then a 0.5 line: a 19-high title at 12 ends at
    // 31, so the line is at 43 and the first button at 43.5.
    y = addLine(y + kTitleMargin, kLineColor, kLineHeight)->frame().maxY();
  }
  int count = buttonCount();
  for (int i = 0; i < count; ++i) {
    // No line goes above the first button; each later button gets a 0.5 line above it.
    if (i > 0) y = addLine(y, kLineColor, kLineHeight)->frame().maxY();
    auto button = btnForIndex(i);
    button->setFrame({0, y, width, kButtonHeight});
    panel_->addSubview(button);
    y += kButtonHeight;
  }
  // Cancel sits under a 5-high gap-coloured strip and uses index count, so btnForIndex titles it
  // as cancel.
  if (showCancel_) {
    y = addLine(y, kGapColor, kCancelGap)->frame().maxY();
    auto cancel = btnForIndex(count);
    cancel->setFrame({0, y, width, kButtonHeight});
    panel_->addSubview(cancel);
    y += kButtonHeight;
  }
  // The panel is pinned to the bottom: three choices and cancel with no title stack to 206, so on
  // a 568-high sheet its top is 362.
  panel_->setFrame({0, bounds().size.height - y, width, y});

  backdrop_->setAlpha(0);
  panelCenter_ = panel_->center();
  panelHeight_ = y / 2;
  // The panel starts pushed down by its own height, fully below the bottom edge, and the animation
  // brings it back to panelCenter_; the slide test reads the resting frame right after the call.
  panel_->setCenter({panelCenter_.x, panelCenter_.y + y});
  ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), fnd::Seconds(0), kSlideCurve, [&] {
    backdrop_->setAlpha(1);
    panel_->setCenter(panelCenter_);
  });
}

void SimActionSheet::actionButtonPressed(long index) {
  // Only a choice below the count reaches the click block; cancel only closes.
  if (index < buttonCount() && clickOnIndex_) clickOnIndex_(index);
  hideAlert();
}

void SimActionSheet::hideAlert() {
  // A second call while closing, or after dismissAll, does nothing, so the close runs once.
  if (closing_) return;
  closing_ = true;
  // The completion's strong copy keeps the sheet alive until it is removed, even if the caller
  // drops it.
  auto keep = sharedAs<SimActionSheet>();
  ui::ViewAnimation::animate(
      fnd::Seconds(kAnimationDuration), fnd::Seconds(0), kSlideCurve,
      [&] {
        backdrop_->setAlpha(0);
        gfx::Rect f = panel_->frame();
        // Moves the panel down by its own height, off the bottom edge.
        panel_->setFrame({0, f.origin.y + f.size.height, f.size.width, f.size.height});
      },
      [keep](bool) {
        keep->removeFromSuperview();
        shownSheets().forget(keep.get());
      });
}

void SimActionSheet::dismissAll() {
  shownSheets().closeAll([](SimActionSheet& sheet) {
    // Setting closing_ makes any later hideAlert on this sheet return early; the removal here is
    // immediate, with no slide and no click block.
    sheet.closing_ = true;
    sheet.removeFromSuperview();
  });
}
