/*
 * Draws pictures with rounded corners and keeps them in a process-wide map keyed by the caller's
 * key plus the size and style, so a repeated request returns the kept picture without drawing.
 * ql_roundedImage checks the map, draws through roundedcorners on a miss and counts each draw.
 * ql_setRoundedImageWithURL rounds a coloured placeholder the same way and hands it to the
 * web-image loader. The loader's callback then rounds the loaded picture, keyed by the address the
 * callback reports.
 */
#include "core/util/ImageView+QLRoundedCorners.h"

#include <map>
#include <sstream>

#include "core/util/Image+SimCategory.h"
#include "fnd/MainThread.h"
#include "roundedcorners/RoundedCornerImage.h"
#include "ui/ImageView.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// Enough for a few screens of avatars and buttons; dropped whole when full, as scrolling
// far away makes the old ones unlikely to come back soon.
constexpr std::size_t kKeptImages = 256;

std::map<std::string, std::shared_ptr<const gfx::Image>>& keptImages() {
  static std::map<std::string, std::shared_ptr<const gfx::Image>> kept;
  return kept;
}

std::size_t roundedImagesDrawn = 0;

// Example: key "a.png", size 40 × 40, radius 20, border width 0 and no border colour give
// "a.png|40x40|20|0|-".
std::string keyOf(const std::string& key, gfx::Size size, const QLCornerStyle& style) {
  std::ostringstream out;
  out << key << '|' << size.width << 'x' << size.height << '|' << style.radius << '|'
      << style.borderWidth << '|'
      << (style.borderColor ? gfx::toString(*style.borderColor) : std::string("-"));
  return out.str();
}

}  // namespace

std::shared_ptr<const gfx::Image> ql_roundedImage(const std::string& key,
                                                  const std::shared_ptr<const gfx::Image>& image,
                                                  gfx::Size size, const QLCornerStyle& style) {
  FND_ASSERT_MAIN_THREAD();
  auto& kept = keptImages();
  const std::string fullKey = keyOf(key, size, style);
  auto it = kept.find(fullKey);
  if (it != kept.end()) return it->second;
  // The full map is emptied rather than trimmed, so it never holds more than 256 entries: the next
  // new key after that starts it again at one entry.
  if (kept.size() >= kKeptImages) kept.clear();
  ++roundedImagesDrawn;
  auto rounded = roundedcorners::roundedCornerImage(image, size, style.radius, style.borderColor,
                                                    style.borderWidth);
  kept[fullKey] = rounded;
  return rounded;
}

std::size_t ql_roundedImagesDrawn() { return roundedImagesDrawn; }

void ql_setRoundedImageWithURL(ui::ImageView& view, const std::string& url,
                               gfx::Color placeholderColor, const QLCornerStyle& style) {
  const gfx::Size size = view.bounds().size;
  auto placeholder = ql_roundedImage("placeholder:" + gfx::toString(placeholderColor),
                                     imageWithColor(placeholderColor), size, style);
  // Held weakly, so a pending load does not keep the view alive; the callback drops the result
  // once the view is gone.
  std::weak_ptr<ui::Responder> weak = view.weak_from_this();
  webimage::setImageWithURL(
      view, url, placeholder,
      [weak, size, style](std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error,
                          webimage::CacheType, const std::string& loaded) {
        auto imageView = std::dynamic_pointer_cast<ui::ImageView>(weak.lock());
        // A failed or empty load leaves the rounded placeholder in place.
        if (!imageView || !image || error) return;
        imageView->setImage(ql_roundedImage(loaded, image, size, style));
      });
}
