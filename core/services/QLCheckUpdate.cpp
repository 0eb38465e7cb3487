/*
 * Throttles version checks using a start time stored in the user defaults, and lets only one
 * version request wait for its reply. A reply's payload becomes a single update alert, held in a
 * function-local static until a button is tapped. The time is written only on success, so a failed
 * reply keeps the old time and the next unforced check asks at once. The button callback clears
 * the held alert before opening the address, and the address must pass the scheme check before it
 * reaches the system.
 */
#include "core/services/QLCheckUpdate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/net/QLCommonRequest.h"
#include "core/portal/QLPortal.h"
#include "core/util/String+QLURL.h"
#include "fnd/Clock.h"
#include "fnd/JsonInteger.h"
#include "fnd/UserDefaults.h"
#include "kit/SimAlertView.h"

namespace {

constexpr const char* kUpdateTitle = "更新日志";
constexpr const char* kLaterTitle = "以后再说";
constexpr const char* kUpdateNowTitle = "立即更新";
// In the two-button offer the second button updates; index 0 is the later button.
constexpr int kUpdateNowIndexOfOffer = 1;

// A non-null value means an alert is showing; showUpdate adds none while it is set.
std::shared_ptr<SimAlertView>& heldUpdateAlert() {
  static std::shared_ptr<SimAlertView> alert;
  return alert;
}

bool& versionRequestInFlight() {
  static bool inFlight = false;
  return inFlight;
}

std::string textOf(const fnd::Json& payload, const char* key) {
  auto it = payload.find(key);
  return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void openUpdateURL(const std::string& text) {
  if (!QLCheckUpdate::isOpenableUpdateURL(text)) return;
  if (auto url = ql_toURL(text)) QLPortal::openApplicationURL(*url);
}

void showUpdate(const fnd::Json& payload) {
  if (!payload.is_object()) return;
  // A missing type counts as 0, which means no update. Type 2 requires the update; any other
  // positive type only offers it.
  const long long type = payload.contains("type") ? fnd::jsonInteger(payload.at("type")) : 0;
  const std::string downloadUrl = textOf(payload, "downloadUrl");
  if (type <= 0 || downloadUrl.empty()) return;
  // One alert at a time: a payload arriving while one shows is dropped, not queued.
  if (heldUpdateAlert()) return;

  const bool required = type == QLCheckUpdate::kRequiredUpdateType;
  std::vector<std::string> buttons =
      required ? std::vector<std::string>{kUpdateNowTitle}
               : std::vector<std::string>{kLaterTitle, kUpdateNowTitle};
  heldUpdateAlert() = SimAlertView::initWithTitle(
      kUpdateTitle, textOf(payload, "newFeature"), buttons, [required, downloadUrl](int index) {
        // Cleared before the address opens, so updateAlert() is already null and a later reply may
        // show a new alert.
        heldUpdateAlert() = nullptr;
        // A required alert has a single button, so any tap opens the address.
        if (required || index == kUpdateNowIndexOfOffer) openUpdateURL(downloadUrl);
      });
  heldUpdateAlert()->show();
}

}  // namespace

SimRequest::Task QLCheckUpdate::checkUpdateForce(bool force) {
  auto& defaults = fnd::UserDefaults::standard();
  // A stored time of zero puts any current wall time far past the interval.
  if (force) defaults.set(kQLCheckVersionLastTimeKey, 0.0);
  const double now = fnd::Clock::current().wallTime();
  const double last = defaults.doubleValue(kQLCheckVersionLastTimeKey);
  // For example, after a success stored at t, a check at t + 3599 sends nothing and one at t +
  // 3600 asks.
  if (now - last < kCheckInterval) return nullptr;
  // Even a forced check waits for the one in flight: a version reply with code 10005 forces
  // a check from inside its own reply, which would otherwise ask again and again.
  if (versionRequestInFlight()) return nullptr;

  auto task = QLCommonRequest::requestPathQueryParam(
      kQLAppVersionPath, std::nullopt, nullptr,
      [now](const auto&, const fnd::Json& payload) {
        versionRequestInFlight() = false;
        auto& defaults = fnd::UserDefaults::standard();
        // Stores when the check began, not when the reply came, so the hour counts from the
        // request.
        defaults.set(kQLCheckVersionLastTimeKey, now);
        // Unsaved, the time only lets the next start check once more.
        (void)defaults.synchronize();
        showUpdate(payload);
      },
      [](const auto&, const fnd::Error&) { versionRequestInFlight() = false; });
  // A request refused before sending never calls back.
  versionRequestInFlight() = task != nullptr;
  return task;
}

std::shared_ptr<SimAlertView> QLCheckUpdate::updateAlert() { return heldUpdateAlert(); }

bool QLCheckUpdate::isOpenableUpdateURL(const std::string& text) {
  auto url = ql_toURL(text);
  if (!url) return false;
  std::string scheme = url->scheme();
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The scheme is compared lowercased, so HTTPS passes as https does.
  return scheme == "https" || scheme == "http" || scheme == "itms-apps";
}
