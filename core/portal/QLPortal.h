#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Error.h"
#include "fnd/Url.h"

namespace ui {
class ViewController;
}  // namespace ui

class QLPortalDelegate;

// Maps URLs to screens. Screens register a handler for their URL (scheme, host and path;
// the query plays no part) when the app's classes load; opening a URL asks the handlers of
// the URL, then those of its parent paths (longest first), then the default ones, in
// registration order, until one answers with a controller. Bringing that screen forward is
// the handler's business. Main thread only; the registry only grows.
class QLPortal {
 public:
  using ViewControllerPtr = std::shared_ptr<ui::ViewController>;
  // (URL being opened, or none; whether to bring the screen forward; source or null) →
  // the controller standing for the URL, or null when the handler does not take it.
  using Handler = std::function<ViewControllerPtr(const std::optional<fnd::Url>& url,
                                                  bool needTransfer,
                                                  const ViewControllerPtr& source)>;
  // (controller found or null, error or none).
  using Completion = std::function<void(const ViewControllerPtr&, const fnd::OptionalError&)>;

  // Held strongly for the process; none by default.
  static void setDelegate(std::shared_ptr<QLPortalDelegate> delegate);
  static std::shared_ptr<QLPortalDelegate> delegate();

  // A handler for `url`'s key; without a URL, a default handler asked for every URL last.
  static void registerPortalWithURL(const std::optional<fnd::Url>& url, Handler handler);

  // Resolves `url` with transfer on, from `source` or else the top controller. Without a
  // URL nothing happens and the completion is not called.
  static void transferFromViewController(const ViewControllerPtr& source,
                                         const std::optional<fnd::Url>& url,
                                         Completion completion);
  // Asks the handlers without transfer; the controller found, or null.
  static ViewControllerPtr targetViewControllerFromURL(const std::optional<fnd::Url>& url);

  // When the application can open `url`, opens it on the next turn of the main queue and
  // answers true.
  static bool openApplicationURL(const fnd::Url& url);
  // By the delegate when it implements it; else 0 pushes animated, 1 pushes without
  // animation, 2 presents, 3 presents inside a new navigation controller; others nothing.
  static void showViewController(const ViewControllerPtr& controller,
                                 const ViewControllerPtr& source, long segue);
  // The delegate's current controller when it answers; else the walk from the key window's
  // root.
  static ViewControllerPtr topViewController();
  // Down through navigation stacks, selected tabs and presented controllers.
  static ViewControllerPtr traverseTopViewController(const ViewControllerPtr& controller);

  // "scheme://host/path" of a URL.
  static std::string keyOfURL(const fnd::Url& url);

 private:
  static ViewControllerPtr transfer(const ViewControllerPtr& source,
                                    const std::optional<fnd::Url>& url, bool needTransfer,
                                    const Completion& completion);
  static std::vector<Handler> combineHandlerArraysWithKeys(const std::vector<std::string>& keys);
  static ViewControllerPtr batchPerformHandlers(const std::vector<Handler>& handlers,
                                                const std::optional<fnd::Url>& url,
                                                bool needTransfer, const ViewControllerPtr& source);
};

inline constexpr const char* kQLDefaultPortalKey = "QLDefaultPortalKey";
inline constexpr const char* kQLPortalErrorDomain = "com.orvane.portal";
inline constexpr long kQLPortalNotFoundCode = 404;
// The user-info key of the URL an error concerns.
inline constexpr const char* kQLURLErrorKey = "NSURL";
