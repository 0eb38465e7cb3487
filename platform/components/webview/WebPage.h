#pragma once
#include <string>

#include "webview/WebRequest.h"

namespace webview {

// The engine's side of one WebView, owned by the view. The engine lives in a module of its
// own (see WebEngineModule), so the view reaches it through this interface alone.
class WebPage {
 public:
  virtual ~WebPage() = default;

  virtual void load(const WebRequest& request, NavigationType type) = 0;
  virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual bool isLoading() const = 0;
  virtual bool isShowingHTMLString() const = 0;
  virtual bool isPageGone() const = 0;
  virtual std::string evaluate(const std::string& script) = 0;
  // Sizes the engine's window to `width` × `height` points.
  virtual void resize(double width, double height) = 0;
  virtual void scrollTo(double x, double y) = 0;
  virtual void click(double x, double y) = 0;
};

}  // namespace webview
