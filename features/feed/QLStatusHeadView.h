#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The head band of a status: the teacher's round avatar, name, the class posted to and the
// relative time at the right edge.
class QLStatusHeadView : public ui::View {
 public:
  explicit QLStatusHeadView(const gfx::Rect& frame = {});

  const std::shared_ptr<ui::ImageView>& authorHeadImageView() {
    makeSubviews();
    return authorHeadImageView_;
  }
  const std::shared_ptr<ui::Label>& authorNameLabel() {
    makeSubviews();
    return authorNameLabel_;
  }
  const std::shared_ptr<ui::Label>& classNameLabel() {
    makeSubviews();
    return classNameLabel_;
  }
  const std::shared_ptr<ui::Label>& sendTimeLabel() {
    makeSubviews();
    return sendTimeLabel_;
  }

  // An empty avatar address shows the grey placeholder.
  void setUpWithAuthorHeadURL(const std::string& url, const std::string& authorName,
                              const std::string& className, std::int64_t sendTime);
  static std::string sendTimeText(std::int64_t seconds);
  // Any thread: makes the text layouts the labels will draw for these values, so a head
  // set up with them on the main thread lays no text out.
  static void layOutTextsAhead(const std::string& authorName, const std::string& className, std::int64_t sendTime);

  void layoutSubviews() override;
  std::string className() const override { return "QLStatusHeadView"; }

 private:
  void makeSubviews();
  std::shared_ptr<ui::ImageView> authorHeadImageView_;
  std::shared_ptr<ui::Label> authorNameLabel_;
  std::shared_ptr<ui::Label> classNameLabel_;
  std::shared_ptr<ui::Label> sendTimeLabel_;
  bool madeSubviews_ = false;
};
