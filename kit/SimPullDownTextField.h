#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace ui {
class Control;
class ShapeLayer;
}  // namespace ui

class SimPullDownTextField;

// Held weakly; each method is optional.
class SimPullDownTextFieldDelegate {
 public:
  virtual ~SimPullDownTextFieldDelegate() = default;
  virtual void pullDownTextFieldDidShow(SimPullDownTextField&) {}
  virtual void pullDownTextFieldDidClose(SimPullDownTextField&) {}
  // Answering true vetoes the choice: the list closes and nothing is chosen. Empty: not
  // implemented.
  virtual std::optional<bool> pullDownTextFieldWillSelectIndex(SimPullDownTextField&, long /*index*/) {
    return std::nullopt;
  }
  virtual void pullDownTextFieldDidSelectIndex(SimPullDownTextField&, long /*index*/) {}
};

// A text field that never takes typing: a tap drops a list of its strings down from the
// field over a dimmed full-window overlay, and a chosen row's text becomes the field's. While
// the list is open the field sits on the overlay at the same place on screen; the list is no
// taller than the room below the field. The field is always its own text-field delegate.
class SimPullDownTextField : public ui::TextField,
                             public ui::TextFieldDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
 public:
  static constexpr double kAnimationDuration = 0.3;

  static std::shared_ptr<SimPullDownTextField> initWithFrame(const gfx::Rect& frame);
  explicit SimPullDownTextField(const gfx::Rect& frame);

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  // As large as the field's window; made when asked for while none is on screen. Only the
  // window holds it: while the list is open the overlay holds the field, so a strong
  // reference back would keep both alive once their window is gone.
  std::shared_ptr<ui::Control> overlayView();
  std::shared_ptr<ui::View> preSuperView() const { return preSuperView_.lock(); }
  const std::vector<std::string>& dataList() const { return dataList_; }
  void setDataList(std::vector<std::string> list) { dataList_ = std::move(list); }
  const std::shared_ptr<ui::ShapeLayer>& triangleLayer() const { return triangleLayer_; }
  // The chosen row's text colour (the list's tint on systems 7 and later).
  std::optional<gfx::Color> highlightedColor() const { return highlightedColor_; }
  void setHighlightedColor(std::optional<gfx::Color> color);
  // -1 for none.
  long selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(long index) { selectedIndex_ = index; }
  std::shared_ptr<SimPullDownTextFieldDelegate> pullDelegate() const { return pullDelegate_.lock(); }
  void setPullDelegate(std::weak_ptr<SimPullDownTextFieldDelegate> d) { pullDelegate_ = std::move(d); }
  // Runs with true when the list opens and false when it closes.
  void setSimShowListBlock(std::function<void(bool)> block) { simShowListBlock_ = std::move(block); }

  // Opens or closes the list; the change is always animated.
  void showList(bool show, bool animated);
  bool isListShown() const { return !preSuperView_.expired(); }
  // A triangle pointing up in a box of the size.
  static std::shared_ptr<ui::ShapeLayer> triangleLayerForSize(gfx::Size size);

  // Whatever is passed, the field stays its own delegate.
  void setDelegate(std::weak_ptr<ui::TextFieldDelegate> d) override;
  bool shouldBeginEditing(ui::TextField&) override;

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
  void didSelectRow(ui::TableView&, ui::IndexPath indexPath) override;

  std::string className() const override { return "SimPullDownTextField"; }

 private:
  void setUp();
  void clickOnOverlayView();

  std::shared_ptr<ui::TableView> tableView_;
  std::weak_ptr<ui::Control> overlayView_;
  std::weak_ptr<ui::View> preSuperView_;
  std::vector<std::string> dataList_;
  std::shared_ptr<ui::ShapeLayer> triangleLayer_;
  std::optional<gfx::Color> highlightedColor_;
  long selectedIndex_ = -1;
  std::weak_ptr<SimPullDownTextFieldDelegate> pullDelegate_;
  std::function<void(bool)> simShowListBlock_;
};
