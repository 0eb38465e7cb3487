/*
 * Builds and fills an album row: make creates the cell in the subtitle style and adds the
 * thumbnail view, setAssetsGroup loads an album's name, count and picture, and layoutSubviews
 * places them each time the row resizes. An empty album gets a drawn placeholder instead of an
 * asset thumbnail.
 */
#include "media/SimAlbumCell.h"

#include <cstdio>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {
const gfx::Color kAlbumPlaceholderGround = gfx::Color::rgb(239, 239, 244);
const gfx::Color kAlbumPlaceholderFrame = gfx::Color::rgb(179, 179, 182);

// Draws a one-unit frame: the whole rectangle in the frame colour, then all but its edge in the
// ground colour.
void albumCellFramedRect(gfx::Context& context, const gfx::Rect& rect) {
  context.setFillColor(kAlbumPlaceholderFrame);
  context.fillRect(rect);
  context.setFillColor(kAlbumPlaceholderGround);
  context.fillRect(rect.insetBy(1, 1));
}
}  // namespace

std::shared_ptr<SimAlbumCell> SimAlbumCell::make(std::string reuseIdentifier) {
  auto cell = SimCommonCell::initWithStyle<SimAlbumCell>(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier));
  cell->setUp();
  return cell;
}

void SimAlbumCell::setUp() {
  textLabel()->setFont(gfx::Font::systemFont(16));
  textLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  detailTextLabel()->setFont(gfx::Font::systemFont(14));
  detailTextLabel()->setTextColor(gfx::Color::rgb(128, 128, 128));
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  setBShowBottomDivideLine(true);
  // Starts at the fixed side; layoutSubviews later makes it as tall as the row.
  thumbnailView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, kThumbnailSide, kThumbnailSide});
  thumbnailView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  thumbnailView_->setClipsToBounds(true);
  contentView()->addSubview(thumbnailView_);
}

void SimAlbumCell::setAssetsGroup(const photolibrary::AssetGroup& group) {
  std::size_t count = group.numberOfAssets();
  std::shared_ptr<const gfx::Image> thumbnail;
  if (count > 0) {
    // The asset at the last index is shown; if the fetch comes back empty the thumbnail stays null
    // and the view is cleared.
    auto last = group.assetsAtIndexes({count - 1});
    if (!last.empty()) thumbnail = last.front()->thumbnail();
  } else {
    // Sized to whatever frame the thumbnail view has at this moment.
    thumbnail = placeholderImageWithSize(thumbnailView_->frame().size);
  }
  thumbnailView_->setImage(thumbnail);
  textLabel()->setText(group.name());
  detailTextLabel()->setText("(" + std::to_string(count) + ")");
  setNeedsLayout();
}

std::shared_ptr<gfx::Image> SimAlbumCell::placeholderImageWithSize(gfx::Size size) {
  double w = size.width;
  double h = size.height;
  gfx::Context context(size, ui::Screen::main().scale());
  context.setFillColor(kAlbumPlaceholderGround);
  context.fillRect({0, 0, w, h});
  // Positions are in seventeenths of the picture: for 55 × 55 the back outline starts near (12.9,
  // 16.2) and is about 25.9 × 19.4.
  gfx::Rect back{4 * w / 17, 5 * h / 17, 8 * w / 17, 6 * h / 17};
  albumCellFramedRect(context, back);
  gfx::Rect front{5 * w / 17, 6 * h / 17, 8 * w / 17, 6 * h / 17};
  // The front outline sits one seventeenth lower and further right; a ground patch one unit wider
  // on each side cuts the back's frame where they overlap, so the two outlines stay apart.
  context.setFillColor(kAlbumPlaceholderGround);
  context.fillRect(front.insetBy(-1, -1));
  albumCellFramedRect(context, front);
  return std::move(context).takeImage();
}

void SimAlbumCell::layoutSubviews() {
  SimCommonCell::layoutSubviews();
  gfx::Rect content = contentView()->bounds();
  double side = content.height();
  thumbnailView_->setFrame({0, 0, side, side});
  const auto& name = textLabel();
  const auto& count = detailTextLabel();
  gfx::Size nameSize = name->sizeThatFits({0, 0});
  gfx::Size countSize = count->sizeThatFits({0, 0});
  double textLeft = side + kLabelGap;
  // The count keeps its whole width; the name gives up what the row lacks.
  if (textLeft + nameSize.width + countSize.width + 2 * kRightMargin > content.width()) {
    // For a 320 × 55 content, a count 30 wide and a name 250 wide: 65 + 250 + 30 + 20 > 320, so
    // the name gets 205 and the count starts at 280; max keeps the width from going negative.
    nameSize.width = std::max(0.0, content.width() - textLeft - countSize.width - 2 * kRightMargin);
  }
  name->setFrame({textLeft, (content.height() - nameSize.height) / 2, nameSize.width, nameSize.height});
  count->setFrame({textLeft + nameSize.width + kLabelGap, (content.height() - countSize.height) / 2, countSize.width,
                   countSize.height});
}
