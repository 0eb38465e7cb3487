#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

// One item of a collection view; subviews go into the content view, which fills the cell.
class CollectionViewCell : public View {
 public:
  explicit CollectionViewCell(const gfx::Rect& frame = {}, std::string reuseIdentifier = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Made and added on first use (a view takes subviews only once it is owned).
  const std::shared_ptr<View>& contentView();
  // Called before the collection view hands the cell out again.
  virtual void prepareForReuse() {}
  bool isSelected() const { return selected_; }
  // Set by the collection view; subclasses show the state.
  virtual void setSelected(bool selected) { selected_ = selected; }

  // A touch that ends inside the cell selects its item in the collection view.
  void touchesEnded(const TouchList& touches, const Event& event) override;

  std::string className() const override { return "CollectionViewCell"; }

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
};

}  // namespace ui
