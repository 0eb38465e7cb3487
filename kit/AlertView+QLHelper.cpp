/*
 * Shows an alert whose buttons answer through stored blocks instead of a delegate written for each
 * alert. Each alert's cancel and dismiss blocks live in one process-wide ViewAttachment keyed by
 * the alert. Every alert gets the same shared AlertBlocksAnswerer as its delegate. When a button
 * dismisses the alert, the answerer looks up that alert's blocks: it runs cancel for the cancel
 * index and dismiss, with the index, for any other button. The delegate and both blocks are set
 * before show, so they are in place before any tap can arrive.
 */
#include "kit/AlertView+QLHelper.h"

#include "core/util/ViewAttachment.h"
#include "ui/AlertView.h"

namespace {

struct AlertBlocks {
  std::function<void()> cancel;
  std::function<void(int)> dismiss;
};

// A function-local static, built on first use and shared by the lookups and setters below.
ViewAttachment<AlertBlocks>& alertBlocks() {
  static ViewAttachment<AlertBlocks> blocks;
  return blocks;
}

// Stands in as each alert's own delegate: one shared answerer that finds the blocks on the
// alert that asks.
class AlertBlocksAnswerer : public ui::AlertViewDelegate {
 public:
  // A block that was never set, or was set to nullptr, is skipped, so an alert from
  // showAlertViewWithMessage dismisses without running anything.
  void didDismissWithButtonIndex(ui::AlertView& alert, int index) override {
    if (index == alert.cancelButtonIndex()) {
      if (auto block = cancelBlock(alert)) block();
    } else if (auto block = dismissBlock(alert)) {
      block(index);
    }
  }
};

// The static holds the one answerer for the life of the process, so a single object serves every
// alert made here.
const std::shared_ptr<AlertBlocksAnswerer>& answerer() {
  static const auto shared = std::make_shared<AlertBlocksAnswerer>();
  return shared;
}

}  // namespace

std::shared_ptr<ui::AlertView> showAlertViewWithTitle(const std::optional<std::string>& title,
                                                      const std::string& message,
                                                      const std::optional<std::string>& cancelButtonTitle,
                                                      const std::vector<std::string>& otherButtonTitles,
                                                      std::function<void(int)> dismissed,
                                                      std::function<void()> canceled) {
  // An absent title becomes "". The delegate starts empty and is set below, once the buttons have
  // been added.
  auto alert = std::make_shared<ui::AlertView>(title.value_or(""), message, std::weak_ptr<ui::AlertViewDelegate>(),
                                               cancelButtonTitle);
  for (const auto& other : otherButtonTitles) alert->addButtonWithTitle(other);
  alert->setDelegate(answerer());
  setCancelBlock(*alert, std::move(canceled));
  setDismissBlock(*alert, std::move(dismissed));
  alert->show();
  return alert;
}

std::shared_ptr<ui::AlertView> showAlertViewWithMessage(const std::string& message) {
  // Passes nullptr for both blocks, so cancelBlock and dismissBlock give empty functions for this
  // alert.
  return showAlertViewWithTitle("", message, "知道了", {}, nullptr, nullptr);
}

std::function<void()> cancelBlock(const ui::AlertView& alert) {
  // find gives null for an alert with no entry, and the result is then an empty function.
  auto* blocks = alertBlocks().find(alert);
  return blocks ? blocks->cancel : nullptr;
}

void setCancelBlock(ui::AlertView& alert, std::function<void()> block) { alertBlocks()[alert].cancel = std::move(block); }

std::function<void(int)> dismissBlock(const ui::AlertView& alert) {
  auto* blocks = alertBlocks().find(alert);
  return blocks ? blocks->dismiss : nullptr;
}

void setDismissBlock(ui::AlertView& alert, std::function<void(int)> block) {
  alertBlocks()[alert].dismiss = std::move(block);
}
