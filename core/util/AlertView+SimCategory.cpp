/*
 * Gives each alert an optional one-shot callback taking the pressed button index. The callbacks
 * live in a process-wide ViewAttachment, and one shared delegate object serves every alert.
 */
#include "core/util/AlertView+SimCategory.h"

#include "core/util/ViewAttachment.h"
#include "ui/AlertView.h"

namespace {

using DismissBlock = std::function<void(int)>;

ViewAttachment<DismissBlock>& dismissBlocks() {
  static ViewAttachment<DismissBlock> blocks;
  return blocks;
}

class DismissBlockHandler : public ui::AlertViewDelegate {
 public:
  void clickedButtonAtIndex(ui::AlertView& alert, int index) override {
    auto* slot = dismissBlocks().find(alert);
    if (!slot || !*slot) return;
    // The slot is emptied before the block runs. A repeated click, or code the block triggers,
    // then finds no block and returns early.
    DismissBlock block = std::move(*slot);
    *slot = nullptr;
    block(index);
  }
};

const std::shared_ptr<DismissBlockHandler>& handler() {
  static const auto shared = std::make_shared<DismissBlockHandler>();
  return shared;
}

}  // namespace

void setDidmissBlock(ui::AlertView& alert, std::function<void(int)> block) {
  dismissBlocks()[alert] = std::move(block);
  // Each call re-installs the same shared handler as delegate, so the block fires only through
  // this handler.
  alert.setDelegate(handler());
}

std::function<void(int)> didmissBlock(const ui::AlertView& alert) {
  auto* slot = dismissBlocks().find(alert);
  return slot ? *slot : nullptr;
}
