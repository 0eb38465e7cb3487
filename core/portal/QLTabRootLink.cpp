/*
 * Builds the app's deep links and registers one portal handler per tab root. Each handler looks up
 * the registered app root when it is called, so a link registered before the root exists still
 * resolves once the app sets it. It answers the first screen of the tab's stack. Only for its own
 * link does it pass the URL to onOwnLink and, when asked to transfer, route there and then select
 * the tab.
 */
#include "core/portal/QLTabRootLink.h"

#include "core/portal/QLPortal.h"
#include "core/portal/QLPortalRouter.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/util/Url+QLURL.h"
#include "fnd/Settings.h"
#include "ui/NavigationController.h"

namespace {
constexpr const char* kQLDeepLinkScheme = "quillor";
}  // namespace

fnd::Url ql_deepLinkURL(const std::string& path) {
  // The parse result is dereferenced unchecked, which assumes the scheme, the configured host and
  // the path always form a valid URL.
  return *fnd::Url::parse(std::string(kQLDeepLinkScheme) + "://" +
                          fnd::Settings::shared().deepLinkHost + path);
}

void ql_registerTabRootLink(
    const std::string& path,
    std::function<std::shared_ptr<ui::NavigationController>(QLRootTabBarController&)> tabStack,
    std::size_t tabIndex,
    std::function<void(const fnd::Url&, const std::shared_ptr<ui::ViewController>&)> onOwnLink) {
  // Built once and captured, so the handler compares against the host as it was configured at
  // registration.
  const fnd::Url registered = ql_deepLinkURL(path);
  QLPortal::registerPortalWithURL(
      registered, [registered, tabStack, tabIndex, onOwnLink](
                      const std::optional<fnd::Url>& url, bool needTransfer,
                      const QLPortal::ViewControllerPtr&) -> QLPortal::ViewControllerPtr {
        auto root = QLRootTabBarController::appRoot();
        auto stack = root ? tabStack(*root) : nullptr;
        if (!stack || stack->viewControllers().empty()) return nullptr;
        auto target = stack->viewControllers().front();
        // With no URL, or a URL of another trunk, the handler only names the screen: it runs no
        // callback and makes no move.
        if (!url || !hasSameTrunkWithURL(*url, registered)) return target;
        if (onOwnLink) onOwnLink(*url, target);
        if (needTransfer) {
          QLPortalRouter::sharedRouter().transferFromViewController(
              nullptr, target, registered, [tabIndex](const auto&, const auto&) {
                // The root is read again at completion instead of being captured, so a root
                // replaced during the move gets the selection.
                if (auto root = QLRootTabBarController::appRoot()) root->setSelectedIndex(tabIndex);
              });
        }
        return target;
      });
}
