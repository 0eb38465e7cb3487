#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

// What a tab bar shows for one tab: title, images and a badge text.
class TabBarItem {
 public:
  explicit TabBarItem(std::string title = {}, std::shared_ptr<const gfx::Image> image = nullptr,
                      std::shared_ptr<const gfx::Image> selectedImage = nullptr)
      : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); changed(); }
  const std::shared_ptr<const gfx::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const gfx::Image> i) { image_ = std::move(i); changed(); }
  // Shown while the tab is selected; the plain image when none.
  const std::shared_ptr<const gfx::Image>& selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
  void setSelectedImage(std::shared_ptr<const gfx::Image> i) { selectedImage_ = std::move(i); changed(); }
  // None: no badge.
  const std::optional<std::string>& badgeValue() const { return badge_; }
  void setBadgeValue(std::optional<std::string> b) { badge_ = std::move(b); changed(); }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; changed(); }

  // The bar that shows the item listens here for changes.
  void setChangeHandler(std::function<void()> h) { onChange_ = std::move(h); }

 private:
  void changed() { if (onChange_) onChange_(); }

  std::string title_;
  std::shared_ptr<const gfx::Image> image_;
  std::shared_ptr<const gfx::Image> selectedImage_;
  std::optional<std::string> badge_;
  std::function<void()> onChange_;
  int tag_ = 0;
  bool enabled_ = true;
};

}  // namespace ui
