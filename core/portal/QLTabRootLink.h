#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "fnd/Url.h"

class QLRootTabBarController;

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

// The deep link of the app for a path: "quillor://" with the configured deep-link host.
fnd::Url ql_deepLinkURL(const std::string& path);

// Registers the link of a tab root with the portal. Its handler always answers the first
// screen of the tab's stack (`tabStack` of the app's root; null when the tab cannot be
// reached); for the link itself (same scheme,
// host and path) it first lets `onOwnLink` read the opened URL and, when asked to transfer,
// moves the parent there through the router and selects `tabIndex` once the move is done.
void ql_registerTabRootLink(
    const std::string& path,
    std::function<std::shared_ptr<ui::NavigationController>(QLRootTabBarController&)> tabStack,
    std::size_t tabIndex,
    std::function<void(const fnd::Url&, const std::shared_ptr<ui::ViewController>&)> onOwnLink = {});
