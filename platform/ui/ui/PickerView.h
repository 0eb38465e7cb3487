#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class PickerView;
class PickerWheel;

// Held weakly: how many wheels and rows.
class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual std::size_t numberOfComponents(PickerView&) = 0;
  virtual std::size_t numberOfRows(PickerView&, std::size_t component) = 0;
};

// Held weakly; every method is optional. A row shows the delegate's view when it gives one
// (it may fill in and return `reusing`, a view of a row that scrolled away), else a centred
// label of its title.
class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<double> widthForComponent(PickerView&, std::size_t /*component*/) { return std::nullopt; }
  virtual std::optional<std::string> titleForRow(PickerView&, std::size_t /*row*/, std::size_t /*component*/) {
    return std::nullopt;
  }
  virtual std::shared_ptr<View> viewForRow(PickerView&, std::size_t /*row*/, std::size_t /*component*/,
                                           std::shared_ptr<View> /*reusing*/) {
    return nullptr;
  }
  // A wheel came to rest on another row by the user's hand, never by selectRow().
  virtual void didSelectRow(PickerView&, std::size_t /*row*/, std::size_t /*component*/) {}
};

// Wheels side by side, each a column of kRowHeight rows that a drag turns; the selected
// row sits in the middle band. Columns are as wide as the delegate says (else the width
// shared equally), kComponentSpacing apart, and centred as a group. A drag comes to rest
// with a row in the band, and the delegate then hears of the new row. The data source is
// first asked at the first layout or query after it (or the delegate) is set, so the
// blocks and lists behind it may be filled in after the picker is made.
class PickerView : public View {
 public:
  static constexpr double kRowHeight = 32;
  static constexpr double kDefaultHeight = 216;
  static constexpr double kComponentSpacing = 4;

  explicit PickerView(const gfx::Rect& frame = {});
  ~PickerView() override;

  std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<PickerViewDataSource> d);
  std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> d);
  // The two lines around the middle band.
  bool showsSelectionIndicator() const { return showsIndicator_; }
  void setShowsSelectionIndicator(bool s);

  std::size_t numberOfComponents() const;
  std::size_t numberOfRows(std::size_t component) const;
  // The column's frame in the picker.
  gfx::Rect rectForComponent(std::size_t component) const;
  // Asks the data source and delegate again; selections are kept within the new counts.
  void reloadAllComponents();
  void reloadComponent(std::size_t component);
  // Turns the wheel to the row (animated over the scroll duration, or at once); the
  // delegate is not told. Out-of-range rows and components are ignored.
  void selectRow(std::size_t row, std::size_t component, bool animated);
  // -1 when the wheel has no rows.
  long selectedRow(std::size_t component) const;
  // The view of a row while it is shown; null otherwise.
  std::shared_ptr<View> viewForRow(std::size_t row, std::size_t component) const;
  // What a drag that ends on `row` does: the wheel turns there and the delegate hears of it.
  void userSelectRow(std::size_t row, std::size_t component);

  void layoutSubviews() override;
  std::string className() const override { return "PickerView"; }

 private:
  friend class PickerWheel;
  void wheelDidSettle(PickerWheel& wheel);
  std::shared_ptr<View> rowView(std::size_t row, std::size_t component, std::shared_ptr<View> reusing);
  void rebuild();
  void placeWheels();
  void loadIfNeeded() const;

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  std::vector<std::shared_ptr<PickerWheel>> wheels_;
  std::shared_ptr<View> topLine_;
  std::shared_ptr<View> bottomLine_;
  bool showsIndicator_ = false;
  bool needsReload_ = true;
};

}  // namespace ui
