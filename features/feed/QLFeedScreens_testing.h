#pragma once
#include <string>
#include <vector>

#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusHotView.h"
#include "features/feed/QLStatusIconLabel.h"
#include "kit/SimOverlay.h"
#include "ui/Button.h"
#include "ui/Label.h"

// The texts of the overlays on screen that say something (tips, not bare spinners), in the
// order they were shown.
inline std::vector<std::string> ql_feedShownTips() {
  std::vector<std::string> tips;
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    if (overlay->label() && !overlay->label()->text().empty()) tips.push_back(overlay->label()->text());
  }
  return tips;
}

// The tip shown last; empty when none shows.
inline std::string ql_feedLastTip() {
  const auto tips = ql_feedShownTips();
  return tips.empty() ? std::string() : tips.back();
}

// What a status cell shows of its praise: "5次赞, praised", "no praise row, unpraised".
inline std::string ql_statusCellPraiseShows(QLFeedStatusCell& cell) {
  const bool praised = cell.operationView()->praiseButton()->imageForState(ui::ControlStateNormal) ==
                       QLStatusCellOperationView::praiseImage();
  const std::string count = cell.hotView()->isHidden() ? "no praise row" : cell.hotView()->praiseLabel()->label()->text();
  return count + (praised ? ", praised" : ", unpraised");
}
