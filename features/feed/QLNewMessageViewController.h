#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "core/util/QLCursorList.h"
#include "features/feed/QLNewMessageModel.h"
#include "ui/TableView.h"

class QLNewMessageService;

// "新回复": the likes and comments on the parent's class page, fetched once when the screen
// loads, and again at her return when the end of her sign-in cut that fetch off; a row opens
// its status's detail. Nothing else refreshes or pages the list.
class QLNewMessageViewController : public QLBaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  QLNewMessageViewController();

  // Not sent with the request; kept for openers that know their class.
  const std::string& classID() const { return classID_; }
  void setClassID(const std::string& id) { classID_ = id; }

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  const std::shared_ptr<ui::TableView>& messageTableView();
  const std::shared_ptr<QLNewMessageService>& messageService();
  const std::vector<std::shared_ptr<QLNewMessageModel>>& messageLists() const { return messageLists_.items(); }

  // The list as the server has it now; of two fetches on their way the later one's reply is shown.
  void fetchMessageList();

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "QLNewMessageViewController"; }

 private:
  std::string classID_;
  std::shared_ptr<ui::TableView> messageTableView_;
  std::shared_ptr<QLNewMessageService> messageService_;
  QLCursorList<QLNewMessageModel> messageLists_{[](const auto& m) { return m->fragmentID(); }};
};
