/*
 * Shows the about screen as a grouped table, with the controller acting as the table's own data
 * source and delegate. viewDidLoad builds the table with a logo header and puts the legal notice
 * inside the table. cellForRow fills a dequeued or new QLAboutCell from fixed titles and product
 * texts. didSelectRow clears any selection at once.
 */
#include "features/mine/QLAboutViewController.h"

#include <array>

#include "core/util/QLProductTexts.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/QLAboutCell.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "kit/SimCommonData.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

constexpr std::size_t kAboutRowCount = 4;
// The one row that gets the full-width line instead of the inset one.
constexpr std::size_t kLastAboutRow = kAboutRowCount - 1;

}  // namespace

void QLAboutViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("关于");
  view()->setBackgroundColor(gfx::Color::rgb(246, 246, 248));
  setupAboutTableView();
}

void QLAboutViewController::setupAboutTableView() {
  tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Grouped);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // Taken from the controller's own shared ownership, then cast to each interface the table holds.
  auto self = sharedAs<QLAboutViewController>();
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setTableHeaderView(setupTableHeaderView());
  tableView_->setBackgroundColor(gfx::Color::clear());
  view()->addSubview(tableView_);

  // In the table's own content, so the notice scrolls with the rows.
  copyrightLabel_ = copyrightLab();
  // Placed by screen height, not table height. On a 667-point screen its top is 567 in the table's
  // content.
  setTop(*copyrightLabel_, ui::Screen::main().bounds().height() - 100);
  setCenterX(*copyrightLabel_, width(*view()) * 0.5);
  tableView_->addSubview(copyrightLabel_);
  tableView_->reloadData();
}

std::shared_ptr<ui::View> QLAboutViewController::setupTableHeaderView() {
  const double w = width(*view());
  auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kHeaderHeight});
  header->setBackgroundColor(gfx::Color::clear());
  auto logo = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 76, 76});
  logo->setImage(SimImageCache::imageNamed("icon_about_logo", true));
  // The centre sits at half the header's height, 62, so the 76-point logo's top is 62 - 38 = 24.
  logo->setCenter({w * 0.5, kHeaderHeight * 0.5});
  header->addSubview(logo);
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                       gfx::Color::rgb(218, 218, 218));
  line->setFrame({0, 0, w, 1});
  // The line's bottom meets the header's bottom, so it spans 123 to 124.
  setBottom(*line, kHeaderHeight);
  header->addSubview(line);
  return header;
}

std::shared_ptr<ui::Label> QLAboutViewController::copyrightLab() {
  auto label = std::make_shared<ui::Label>();
  label->setFont(gfx::Font::systemFont(12));
  label->setTextColor(gfx::Color::rgb(179, 184, 190));
  label->setText(QLProductTexts::legalNotice());
  // Sized to the notice text, so setCenterX centres the text's real width.
  label->sizeToFit();
  return label;
}

std::size_t QLAboutViewController::numberOfRows(ui::TableView&, std::size_t) { return kAboutRowCount; }

std::optional<double> QLAboutViewController::heightForRow(ui::TableView&, ui::IndexPath) {
  return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> QLAboutViewController::cellForRow(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLAboutCell>(
      tableView.dequeueReusableCell(QLAboutCell::kReuseIdentifier));
  // Makes a new cell only when the table has none to reuse.
  if (!cell) cell = QLAboutCell::make();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  static const std::array<const char*, kAboutRowCount> kTitles = {"当前版本", "客服电话", "邮箱", "公众号"};
  // Holds one fewer item than there are rows. Row 0 shows the version, so row r reads contents[r -
  // 1].
  const std::array<std::string, kAboutRowCount - 1> contents = {
      QLProductTexts::hotline(), QLProductTexts::serviceEmail(), QLProductTexts::officialAccount()};
  const std::size_t row = indexPath.row;
  cell->setTitle(kTitles.at(row));
  // Row 0 shows the app version after a "V". Both at() calls throw for any row past 3.
  cell->setContent(row == 0 ? "V" + SimCommonData::appVersion() : contents.at(row - 1));
  cell->setIsShowBottomLine(row != kLastAboutRow);
  // Only the hotline and e-mail rows get the theme colour.
  cell->setIsStress(row == 1 || row == 2);
  return cell;
}

void QLAboutViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Deselects without animation, so no row stays selected.
  tableView.deselectRow(indexPath, false);
}
