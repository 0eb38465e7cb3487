/*
 * Small platform services built on the device, application and file helpers. The status-bar style
 * lives in one file-level integer shared by saveStatusBarStyle and restoreStatusBarStyle, so a
 * restore acts only after a save and clears the saved value once it is used. skipICloud chooses
 * how to exclude a file from backup by system version. checkRecordPermission reads the permission
 * at once and reports it later on the main queue.
 */
#include "kit/SimCommonTool.h"

#include <filesystem>

#include "core/model/QLVersion.h"
#include "fnd/Bundle.h"
#include "fnd/RunLoop.h"
#include "fnd/DateFormatter.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Window.h"

namespace {
// The saved status-bar style; -1 when none is saved.
int savedStatusBarStyle = -1;
}  // namespace

bool SimCommonTool::skipICloud(const std::string& path) {
  const std::string system = ui::Device::current().systemVersion();
  // Under this comparison 5.0.1 falls into this branch and 5.1 does not.
  if (QLVersion::compare(system, "5.1") < 0) {
    // Those systems knew no resource value; only an extended attribute, from 5.0.1 on.
    if (QLVersion::compare(system, "5.0.1") < 0) return false;
    // This path does no existence check and writes no log; the result is whether marking reported
    // no error.
    return !fnd::Paths::excludeFromBackup(path);
  }
  std::error_code ec;
  // A missing file gives false without a log line.
  if (!std::filesystem::exists(path, ec)) return false;
  if (auto error = fnd::Paths::excludeFromBackup(path)) {
    // Only the file name goes into the log, not the whole path.
    fnd::log("Error excluding " + std::filesystem::path(path).filename().string() +
             " from backup " + error->description);
    return false;
  }
  return true;
}

void SimCommonTool::checkRecordPermission(std::function<void(bool granted)> block) {
  // Read on the calling thread; only the callback and the alert wait for the main queue.
  const bool granted = ui::Device::current().recordPermissionGranted();
  fnd::mainQueue().async([granted, block = std::move(block)] {
    // The callback runs first and may be empty; the alert follows only after a refusal.
    if (block) block(granted);
    if (granted) return;
    // The app's display name, or nothing when the bundle has no string for it.
    auto name = fnd::Bundle::main().objectForInfoDictionaryKey(fnd::kBundleDisplayNameKey);
    std::string message = "当前麦克风不可用，请到“设置-隐私-麦克风”中，开启“" +
                          (name.is_string() ? name.get<std::string>() : std::string()) +
                          "”后重试";
    std::make_shared<ui::AlertView>("", std::move(message), std::weak_ptr<ui::AlertViewDelegate>(),
                                    "好的")
        ->show();
  });
}

void SimCommonTool::saveStatusBarStyle() {
  savedStatusBarStyle = static_cast<int>(ui::Application::shared().statusBarStyle());
}

void SimCommonTool::restoreStatusBarStyle() {
  if (savedStatusBarStyle < 0) return;
  ui::Application::shared().setStatusBarStyle(static_cast<ui::StatusBarStyle>(savedStatusBarStyle));
  // Cleared after use, so a second restore without a new save does nothing.
  savedStatusBarStyle = -1;
}

double SimCommonTool::visibleKeyboardHeight() {
  for (const auto& window : ui::Application::shared().windows()) {
    // The keyboard lives in a window of its own class, not a plain one.
    if (window->className() == "Window") continue;
    for (const auto& view : window->subviews())
      if (view->className() == "Keyboard") return view->bounds().size.height;
    return 0;
  }
  return 0;
}

std::optional<fnd::Date> SimCommonTool::dateFromString(const std::string& text,
                                                       const std::string& format) {
  // A new formatter is made on each call; text that does not fit the pattern gives an empty
  // optional.
  return fnd::DateFormatter(format).parse(text);
}

std::string SimCommonTool::stringFromDate(fnd::Date date, const std::string& format) {
  return fnd::DateFormatter(format).format(date);
}
