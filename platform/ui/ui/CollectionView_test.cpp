/*
 * Checks the collection view against a minimal layout that lines items up 100 points apart in one
 * row, as high as the view, and counts its preparations. The fixture shows a 100 by 80 view of
 * five items with paging on, so each item is one page, and counts the cells the factory makes.
 */
#include "ui/CollectionView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// Items 100 wide side by side, as high as the view; counts its preparations.
class CollectionTestRowLayout : public ui::CollectionViewLayout {
 public:
  // Count and height are read only here, so content size and frames change only after the
  // collection view prepares again.
  void prepareLayout() override {
    ++prepared;
    count = collectionView()->numberOfItems(0);
    height = collectionView()->bounds().size.height;
  }
  gfx::Size collectionViewContentSize() const override { return {100.0 * static_cast<double>(count), height}; }
  std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect&) const override {
    std::vector<ui::CollectionViewLayoutAttributes> all;
    for (std::size_t i = 0; i < count; ++i) all.push_back(*layoutAttributesForItemAtIndexPath(ui::IndexPath::forRow(i, 0)));
    return all;
  }
  std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(ui::IndexPath path) const override {
    return ui::CollectionViewLayoutAttributes{path, {100.0 * static_cast<double>(path.row), 0, 100, height}};
  }
  int prepared = 0;
  std::size_t count = 0;
  double height = 0;
};

class CollectionTestSource : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  std::size_t numberOfItems(ui::CollectionView&, std::size_t) override { return items; }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override {
    auto cell = view.dequeueReusableCell("cell", path);
    cell->setTag(static_cast<int>(path.row));
    return cell;
  }
  void scrollViewDidScroll(ui::ScrollView& view) override { offsets.push_back(view.contentOffset().x); }
  std::size_t items = 5;
  std::vector<double> offsets;
};

class CollectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window->makeKeyAndVisible();
    window->addSubview(collection);
    collection->registerCell("cell", [this](const std::string& id, const gfx::Rect& frame) {
      ++made;
      madeFrames.push_back(frame);
      return std::make_shared<ui::CollectionViewCell>(frame, id);
    });
    collection->setDataSource(source);
    collection->setDelegate(source);
    collection->setPagingEnabled(true);
    collection->reloadData();
  }
  std::vector<int> visibleTags() const {
    std::vector<int> tags;
    for (const auto& cell : collection->visibleCells()) tags.push_back(cell->tag());
    return tags;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<CollectionTestRowLayout> layout = std::make_shared<CollectionTestRowLayout>();
  std::shared_ptr<ui::CollectionView> collection = std::make_shared<ui::CollectionView>(gfx::Rect{0, 100, 100, 80}, layout);
  std::shared_ptr<CollectionTestSource> source = std::make_shared<CollectionTestSource>();
  int made = 0;
  std::vector<gfx::Rect> madeFrames;
};

TEST_F(CollectionViewTest, ShowsTheItemsThatMeetTheBoundsAndReusesCells) {
  EXPECT_EQ(collection->contentSize(), (gfx::Size{500, 80}));
  EXPECT_EQ(visibleTags(), std::vector<int>{0});
  EXPECT_EQ(collection->cellForItem(ui::IndexPath::forRow(0, 0))->frame(), (gfx::Rect{0, 0, 100, 80}));

  // At offset 50 the bounds span x 50 to 150 and meet items 0 and 1. At 300 they span 300 to 400,
  // where item 2 ends and item 4 begins, so only item 3 shows, in a cell from the pool.
  collection->setContentOffset({50, 0});
  EXPECT_EQ(visibleTags(), (std::vector<int>{0, 1}));
  collection->setContentOffset({300, 0});
  EXPECT_EQ(visibleTags(), std::vector<int>{3});
  EXPECT_EQ(collection->cellForItem(ui::IndexPath::forRow(3, 0))->frame(), (gfx::Rect{300, 0, 100, 80}));
  EXPECT_EQ(made, 2) << "the third page took a cell from the pool";
  EXPECT_EQ(madeFrames, (std::vector<gfx::Rect>{{0, 0, 100, 80}, {100, 0, 100, 80}}));
  EXPECT_EQ(layout->prepared, 1) << "scrolling alone does not prepare again";
}

TEST_F(CollectionViewTest, InvalidationPreparesAgain) {
  // Only the height changes, which is a new size, so the default bounds-change rule invalidates
  // and the next pass prepares again, reading 120.
  collection->setFrame({0, 100, 100, 120});
  collection->layoutIfNeeded();
  EXPECT_EQ(layout->prepared, 2) << "a new size";
  EXPECT_EQ(collection->contentSize(), (gfx::Size{500, 120}));

  source->items = 2;
  collection->reloadData();
  EXPECT_EQ(layout->prepared, 3);
  EXPECT_EQ(collection->contentSize(), (gfx::Size{200, 120}));

  // The layout tells its collection view it is invalid; preparation follows on the layout pass
  // forced here.
  layout->invalidateLayout();
  collection->layoutIfNeeded();
  EXPECT_EQ(layout->prepared, 4);
}

TEST_F(CollectionViewTest, PagesByDragAndTellsTheDelegate) {
  // The drag starts at y 140, inside the view, which runs from 100 to 180 in the window. Moving 50
  // points left with paging on settles on the next page once the clock runs.
  ui::TouchDriver::drag({80, 140}, {30, 140});
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(collection->contentOffset().x, 100) << "a flick moves one page on";
  EXPECT_EQ(visibleTags(), std::vector<int>{1});
  ASSERT_FALSE(source->offsets.empty());
  EXPECT_EQ(source->offsets.back(), 100);
}

}  // namespace
