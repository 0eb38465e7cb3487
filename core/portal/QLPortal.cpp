#include "core/portal/QLPortal.h"

#include <nlohmann/json.hpp>

#include <map>

#include "core/portal/QLPortalDelegate.h"
#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace {

// Allocated on first use and not deleted, so the registry stays usable during static destruction.
std::map<std::string, std::vector<QLPortal::Handler>>& registry() {
  static auto* map = new std::map<std::string, std::vector<QLPortal::Handler>>();
  return *map;
}

std::shared_ptr<QLPortalDelegate>& delegateSlot() {
  static auto* slot = new std::shared_ptr<QLPortalDelegate>();
  return *slot;
}

std::string keyFor(const std::string& scheme, const std::string& host, const std::string& path) {
  return scheme + "://" + host + path;
}

// Empty fields are kept: "/a/b" gives "", "a", "b", and a trailing separator adds a trailing "".
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

// The keys of `url`'s parent paths, the longest first: /a/b/c gives /a/b, then /a.
std::vector<std::string> parentKeys(const fnd::Url& url) {
  std::vector<std::string> keys;
  const std::string path = url.path();
  // "/a" splits into "" and "a", and "/" into "" and "", so two parts mean there is no parent.
  if (path.empty()) return keys;
  const auto parts = split(path, '/');
  if (parts.size() <= 2) return keys;
  // For a leading slash, parts[0] is "", so the first step gives "/a"; for "a/b/c" it starts from
  // "a" and gives "a/b".
  std::string parent = parts[0];
  // Stops before the last part so the URL's own path is left out; "/a/b/" yields "/a" and "/a/b",
  // since the trailing "" is that last part.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    parent += "/" + parts[i];
    keys.push_back(keyFor(url.scheme(), url.host(), parent));
  }
  return {keys.rbegin(), keys.rend()};
}

}  // namespace

void QLPortal::setDelegate(std::shared_ptr<QLPortalDelegate> delegate) {
  delegateSlot() = std::move(delegate);
}

std::shared_ptr<QLPortalDelegate> QLPortal::delegate() { return delegateSlot(); }

std::string QLPortal::keyOfURL(const fnd::Url& url) {
  return keyFor(url.scheme(), url.host(), url.path());
}

void QLPortal::registerPortalWithURL(const std::optional<fnd::Url>& url, Handler handler) {
  if (!handler) return;
  // Handlers for the same key stack up in registration order; without a URL they go under the
  // default key.
  registry()[url ? keyOfURL(*url) : kQLDefaultPortalKey].push_back(std::move(handler));
}

void QLPortal::transferFromViewController(const ViewControllerPtr& source,
                                          const std::optional<fnd::Url>& url,
                                          Completion completion) {
  if (!url) return;
  // The fallback can itself be null when there is no delegate answer and no key window.
  transfer(source ? source : topViewController(), url, true, completion);
}

QLPortal::ViewControllerPtr QLPortal::targetViewControllerFromURL(
    const std::optional<fnd::Url>& url) {
  return transfer(nullptr, url, false, nullptr);
}

QLPortal::ViewControllerPtr QLPortal::transfer(const ViewControllerPtr& source,
                                               const std::optional<fnd::Url>& url,
                                               bool needTransfer, const Completion& completion) {
  std::vector<std::vector<std::string>> groups;
  if (url) {
    groups.push_back({keyOfURL(*url)});
    if (auto parents = parentKeys(*url); !parents.empty()) groups.push_back(std::move(parents));
  }
  // The default group comes last, so it is asked for every URL, including an absent one.
  groups.push_back({kQLDefaultPortalKey});

  ViewControllerPtr found;
  for (const auto& keys : groups) {
    // All parent keys form one group, so a handler on /a/b is asked before one on /a, and both are
    // asked before the defaults.
    found = batchPerformHandlers(combineHandlerArraysWithKeys(keys), url, needTransfer, source);
    if (found) break;
  }
  fnd::OptionalError error;
  // A URL the application accepts counts as handled: the completion then gets a null controller
  // and no error.
  if (!found && !(url && openApplicationURL(*url))) {
    const std::string text = url ? url->absoluteString() : std::string("(null)");
    error = fnd::Error{kQLPortalErrorDomain, kQLPortalNotFoundCode, "",
                       fnd::Json{{kQLURLErrorKey, "Page not Found according to URL:" + text}}};
  }
  if (completion) completion(found, error);
  return found;
}

std::vector<QLPortal::Handler> QLPortal::combineHandlerArraysWithKeys(
    const std::vector<std::string>& keys) {
  std::vector<Handler> handlers;
  for (const auto& key : keys) {
    // Uses find rather than operator[] so lookups do not add empty entries to the registry.
    auto it = registry().find(key);
    if (it != registry().end()) handlers.insert(handlers.end(), it->second.begin(), it->second.end());
  }
  return handlers;
}

QLPortal::ViewControllerPtr QLPortal::batchPerformHandlers(const std::vector<Handler>& handlers,
                                                           const std::optional<fnd::Url>& url,
                                                           bool needTransfer,
                                                           const ViewControllerPtr& source) {
  for (const auto& handler : handlers) {
    // Later handlers are not called once one returns a controller.
    if (auto controller = handler(url, needTransfer, source)) return controller;
  }
  return nullptr;
}

bool QLPortal::openApplicationURL(const fnd::Url& url) {
  auto& application = ui::Application::shared();
  // The check runs now so the answer is known to the caller; the open itself is queued and
  // captures its own copy of the text.
  if (!application.canOpenURL(url.absoluteString())) return false;
  fnd::mainQueue().async([text = url.absoluteString()] { ui::Application::shared().openURL(text); });
  return true;
}

void QLPortal::showViewController(const ViewControllerPtr& controller,
                                  const ViewControllerPtr& source, long segue) {
  // A delegate that returns true has shown the controller, and the fallback below is skipped.
  if (auto d = delegate(); d && d->showViewController(controller, source, segue)) return;
  if (!controller || !source) return;
  switch (segue) {
    case 0:
    case 1:
      if (auto navigation = source->navigationController()) {
        // Segue 0 animates the push and 1 does not; nothing happens when the source has no
        // navigation controller.
        navigation->pushViewController(controller, segue == 0);
      }
      break;
    case 2:
      source->presentViewController(controller, true);
      break;
    case 3:
      // A navigation controller cannot be pushed onto another's stack: present it.
      source->presentViewController(std::make_shared<ui::NavigationController>(controller), true);
      break;
    default:
      break;
  }
}

QLPortal::ViewControllerPtr QLPortal::topViewController() {
  if (auto d = delegate()) {
    // An answer that holds a null controller is returned as it is, without walking the window.
    if (auto current = d->currentViewController()) return *current;
  }
  auto window = ui::Application::shared().keyWindow();
  return traverseTopViewController(window ? window->rootViewController() : nullptr);
}

QLPortal::ViewControllerPtr QLPortal::traverseTopViewController(
    const ViewControllerPtr& controller) {
  if (!controller) return nullptr;
  // A navigation or tab controller is followed into its child before presented controllers are
  // checked; an empty stack gives null, not the navigation controller.
  if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
    const auto& stack = navigation->viewControllers();
    return stack.empty() ? nullptr : traverseTopViewController(stack.back());
  }
  if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
    return traverseTopViewController(tabs->selectedViewController());
  }
  if (auto presented = controller->presentedViewController()) {
    return traverseTopViewController(presented);
  }
  return controller;
}
