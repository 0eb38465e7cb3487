#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "fnd/NotificationCenter.h"
#include "kit/QLTextField.h"
#include "ui/TextField.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

// The base of the account-flow pages: a white page with no navigation bar and its own back
// button, a step caption, a tap outside the fields to end editing, keyboard hooks, the
// pages' input fields and the hotline footer of the pages that wait for an SMS code. It also
// carries the block the flow runs once a parent has signed in; each page hands it on to the
// page it opens. Subclasses that override viewDidLoad call it first.
class QLLoginBaseViewController : public QLBaseViewController,
                                  public ui::TextFieldDelegate,
                                  public QLTextFieldDelegate {
 public:
  void viewDidLoad() override;

  const std::function<void()>& didSucessBlock() const { return didSucessBlock_; }
  void setDidSucessBlock(std::function<void()> block) { didSucessBlock_ = std::move(block); }

  // The caption under the top edge; its text is the subclass's.
  const std::shared_ptr<ui::Label>& stepTipLabel() const { return stepTipLabel_; }
  // Made on first use, 50 points above the page's bottom as the page is then; the caller
  // adds it.
  const std::shared_ptr<ui::View>& footerView();

  // Keyboard coming and going; nothing here.
  virtual void keyboardWillShowFrameNotification(const fnd::Notification& notification);
  virtual void keyboardWillHideFrameNotification(const fnd::Notification& notification);

  // After each edit of a field; pages with fields re-check their input.
  void textFieldTextDidChanged(QLTextField& field) override;

  // A new field of the pages' look; the caller places (sets its top) and adds it.
  std::shared_ptr<QLTextField> textFieldWithPlaceHolder(const std::string& placeHolder,
                                                        const std::string& leftImageName,
                                                        const std::string& selectedLeftImageName);

  // A 45 × 48 button at x 14 showing the named picture, to stand at a field's left.
  static std::shared_ptr<ui::Button> inputTextFieldLeftViewIcon(const std::string& imageName);

  // Asks whether to call the hotline and calls it on "拨打".
  void didClickCallButton();

  // The pages show no navigation bar: the page's own back button goes back.
  std::shared_ptr<ui::View> backControl() override;

  std::string className() const override { return "QLLoginBaseViewController"; }

 protected:
  // The pages' typing limit: a deletion always passes, anything else only while the field
  // holds fewer than `limit` characters. What the field holds decides, so a paste below the
  // limit is taken whole.
  static bool typingFits(const ui::TextField& field, const std::string& replacement, std::size_t limit);

 private:
  void registerNotifications();

  std::function<void()> didSucessBlock_;
  std::shared_ptr<ui::Label> stepTipLabel_;
  std::shared_ptr<ui::View> footerView_;
  std::vector<fnd::ObserverToken> keyboardObservers_;
};
