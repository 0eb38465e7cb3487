#include "webimage/ImageView+WebImage.h"

#include <map>

#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "net/NetError.h"
#include "ui/ImageView.h"
#include "webimage/ImageDownloader.h"

namespace webimage {
namespace {

// What a view is loading. Views have no room for it, so it is kept aside by address; the
// weak link tells a live view from a new one that took the address of a dead one.
struct Binding {
  std::weak_ptr<ui::Responder> view;
  std::string url;
  std::shared_ptr<ImageOperation> operation;
};

std::map<const ui::ImageView*, Binding>& bindings() {
  // Never destroyed, like the downloader whose callbacks reach it: a run loop turned while
  // the process exits (a session torn down by a static's destructor) still delivers loads.
  static auto* table = new std::map<const ui::ImageView*, Binding>();  // main thread only
  return *table;
}

Binding* bindingOf(const ui::ImageView& view) {
  auto& table = bindings();
  auto it = table.find(&view);
  if (it == table.end()) return nullptr;
  if (it->second.view.expired()) {
    table.erase(it);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

void cancelCurrentImageLoad(ui::ImageView& view) {
  Binding* binding = bindingOf(view);
  if (!binding || !binding->operation) return;
  auto operation = std::move(binding->operation);
  binding->operation = nullptr;
  operation->cancel();
}

std::string imageURL(const ui::ImageView& view) {
  const Binding* binding = bindingOf(view);
  return binding ? binding->url : std::string();
}

void setImageWithURL(ui::ImageView& view, const std::string& url,
                     std::shared_ptr<const gfx::Image> placeholder, ImageViewCompletion completion,
                     gfx::Size neededPixels) {
  cancelCurrentImageLoad(view);
  // Forget bindings of views that are gone.
  std::erase_if(bindings(), [](const auto& entry) { return entry.second.view.expired(); });
  Binding& binding = bindings()[&view];
  binding.view = view.weak_from_this();
  binding.url = url;
  view.setImage(std::move(placeholder));

  auto weakView = std::weak_ptr<ui::ImageView>(std::static_pointer_cast<ui::ImageView>(view.shared_from_this()));
  if (url.empty()) {
    fnd::mainQueue().async([weakView, completion, url] {
      if (weakView.lock() && completion) {
        completion(nullptr, net::makeNetError(net::kErrorBadURL, url), CacheType::kNone, url);
      }
    });
    return;
  }
  // A memory hit completes within the call; only a load still running is kept.
  auto completed = std::make_shared<bool>(false);
  auto operation = ImageDownloader::shared().downloadImage(
      url, nullptr,
      [weakView, completion, completed](std::shared_ptr<gfx::Image> image,
                                        const fnd::OptionalError& error, CacheType type,
                                        const std::string& loaded) {
        *completed = true;
        auto view = weakView.lock();
        if (!view) return;
        if (Binding* b = bindingOf(*view)) b->operation = nullptr;
        if (image) view->setImage(image);
        if (completion) completion(image, error, type, loaded);
      },
      neededPixels);
  if (!*completed) binding.operation = std::move(operation);
}

}  // namespace webimage
