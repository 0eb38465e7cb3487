#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "features/child/QLChildActivityTypes.h"
#include "fnd/Json.h"
#include "ui/View.h"

class QLActivityCountView;
class QLActivityPercentView;

// The summary above a record list: the child's name, the ring of the list's percentage and a
// row of counts, over a grey strip that parts it from the rows. A behaviour header shows two
// scores with green and red dots, a study-record header three counts. Every value comes from
// the list reply's payload; one that is missing, null or empty reads "0", and values show as
// they were sent, markup characters included.
class QLActivityTableHeaderView : public ui::View {
 public:
  // Views can take subviews only once they are owned, so headers are made here.
  static std::shared_ptr<QLActivityTableHeaderView> make(const gfx::Rect& frame,
                                                         QLActivityCountType countType);
  QLActivityTableHeaderView(const gfx::Rect& frame, QLActivityCountType countType);

  // Fills the header from a list reply's payload.
  void setDataDic(const fnd::Json& dataDic);
  const fnd::Json& dataDic() const { return dataDic_; }

  QLActivityCountType countType() const { return countType_; }
  const std::shared_ptr<QLActivityPercentView>& percentView() const { return percentView_; }
  const std::shared_ptr<QLActivityCountView>& leftCountView() const { return leftCountView_; }
  const std::shared_ptr<QLActivityCountView>& middleCountView() const { return middleCountView_; }
  const std::shared_ptr<QLActivityCountView>& rightCountView() const { return rightCountView_; }
  const std::shared_ptr<ui::View>& separateView() const { return separateView_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLActivityTableHeaderView"; }

 private:
  void setUpViews();
  std::shared_ptr<QLActivityCountView> makeCountView();

  QLActivityCountType countType_;
  fnd::Json dataDic_;
  std::shared_ptr<QLActivityPercentView> percentView_;
  std::shared_ptr<QLActivityCountView> leftCountView_;
  std::shared_ptr<QLActivityCountView> middleCountView_;
  std::shared_ptr<QLActivityCountView> rightCountView_;
  std::shared_ptr<ui::View> separateView_;
};
