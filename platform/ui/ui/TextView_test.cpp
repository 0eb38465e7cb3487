#include "ui/TextView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// At most 5 characters, as the feedback box limits its words.
class Limit : public TextViewDelegate {
 public:
  bool shouldChangeText(TextView& v, gfx::TextRange, const std::string& s) override {
    return s.empty() || v.text().size() + s.size() <= 5;
  }
  void didChange(TextView&) override { ++changes; }
  int changes = 0;
};

TEST(TextViewTest, TapEditsThroughTheDelegateAndGrowsTheContent) {
  fnd::useManualClock();
  auto window = std::make_shared<Window>();
  auto view = std::make_shared<TextView>(gfx::Rect{10, 100, 300, 120});
  auto limit = std::make_shared<Limit>();
  view->setTextViewDelegate(limit);
  window->addSubview(view);
  window->makeKeyAndVisible();
  int posted = 0;
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kTextViewTextDidChangeNotification, view.get(), [&](const fnd::Notification&) { ++posted; });
  double empty = view->contentSize().height;
  TouchDriver::tap(*view);
  ASSERT_TRUE(view->isEditing());
  TextInputDriver::typeText("ab\ncdef");
  EXPECT_EQ(view->text(), "ab\ncd");
  EXPECT_EQ(limit->changes, 5);
  EXPECT_EQ(posted, 5);
  EXPECT_GT(view->contentSize().height, empty);
  view->setText("x");
  EXPECT_EQ(posted, 5);
}

}  // namespace
}  // namespace ui
