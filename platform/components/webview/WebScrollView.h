#pragma once
#include <functional>

#include "ui/ScrollView.h"

namespace webview {

// The scroll view over a page: it holds no content of its own, its offset is where the page
// is scrolled to, so every move of it is told to the web view.
class WebScrollView final : public ui::ScrollView {
 public:
  explicit WebScrollView(std::function<void()> offsetChanged);
  std::string className() const override { return "WebScrollView"; }

 protected:
  void contentOffsetDidChange() override;

 private:
  std::function<void()> offsetChanged_;
};

}  // namespace webview
