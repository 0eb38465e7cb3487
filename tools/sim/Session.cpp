#include "tools/sim/Session.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "tools/demo-server/DemoData.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Device.h"
#include "ui/ImagePickerController.h"
#include "ui/Screen.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace sim {

namespace {

std::optional<std::filesystem::path> makeTemporaryFolder(std::string& error) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillor-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary home folder under " +
            std::filesystem::temp_directory_path().string();
    return std::nullopt;
  }
  return std::filesystem::path(pattern);
}

// The pictures of `folder` (not its subfolders) into the device's photo library, replacing
// files of the same name.
bool copyPhotos(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "--photos: " + folder.string() + " is not a folder";
    return false;
  }
  const auto library = ui::ImagePickerController::photoFolder();
  std::filesystem::create_directories(library, ec);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || !ui::ImagePickerController::isPictureFile(entry.path())) continue;
    std::filesystem::copy_file(entry.path(), library / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) break;
  }
  if (ec) {
    error = "--photos: cannot copy the pictures of " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Session> Session::start(const Options& options, std::string& error) {
  return start(options, DemoData::defaultFolder(), error);
}

std::unique_ptr<Session> Session::start(const Options& options, const std::filesystem::path& demoData,
                                        std::string& error) {
  std::unique_ptr<Session> session(new Session());
  session->fontWarmUp_ = std::make_unique<gfx::FontWarmUp>();

  ui::Screen::setMain(options.device);
  auto& device = ui::Device::current();
  device.setHardwareMachine(Options::hardwareCodeOf(options.device));
  auto noneIfEmpty = [](const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
  };
  if (options.advertisingIdentifier)
    device.setAdvertisingIdentifier(noneIfEmpty(*options.advertisingIdentifier));
  if (options.vendorIdentifier) device.setIdentifierForVendor(noneIfEmpty(*options.vendorIdentifier));
  for (const auto& [name, address] : options.interfaceAddresses)
    device.setInterfaceAddress(name, noneIfEmpty(address));

  if (options.freshHome) {
    auto folder = makeTemporaryFolder(error);
    if (!folder) return nullptr;
    session->home_ = *folder;
    session->removeHome_ = true;
    fnd::Paths::setHome(*folder);
  } else if (options.home) {
    std::error_code ec;
    std::filesystem::create_directories(*options.home, ec);
    if (ec) {
      error = "cannot make the home folder " + options.home->string() + ": " + ec.message();
      return nullptr;
    }
    fnd::Paths::setHome(*options.home);
  }
  session->home_ = fnd::Paths::home();
  if (options.photos && !copyPhotos(*options.photos, error)) return nullptr;

  // Exact, repeatable time: only the script moves it.
  fnd::useManualClock(fnd::RealClock().wallTime());

  fnd::Settings settings;
  try {
    settings = fnd::Settings::shared();
  } catch (const std::exception& e) {
    error = std::string("cannot read the settings: ") + e.what();
    return nullptr;
  }
  if (options.serverURL) {
    session->serverURL_ = *options.serverURL;
  } else {
    DemoServer::Options serverOptions;
    serverOptions.dataFolder = demoData;
    serverOptions.settings = settings;
    // The server's state lives with the home it serves: a second run on the same home finds
    // its parent still signed in, a fresh home starts from the demo data.
    serverOptions.stateFolder = session->home_ / kDemoServerFolder;
    std::string problem;
    session->demoServer_ = DemoServer::startLoading(std::move(serverOptions), problem);
    if (!session->demoServer_) {
      error = "cannot start the demo server: " + problem;
      return nullptr;
    }
    session->serverURL_ = session->demoServer_->baseURL();
    // The book-mall pages come from the same local server, as the API does.
    settings.bookMallURL = session->serverURL_;
    // So is the question pages' script.
    settings.questionScriptURL = session->serverURL_ + fnd::kDefaultQuestionScriptPath;
  }
  settings.serverURL = session->serverURL_;
  // The simulator opens an engine only in a run that shows what needs it, so a run that
  // shows no page loads none of the web engine's libraries; a run that wants the start at
  // idle turns it on after the session has started.
  settings.startWebEngineWhenIdle = false;
  fnd::Settings::override(settings);
  return session;
}

Session::~Session() {
  end(std::chrono::steady_clock::now() + fnd::DispatchQueue::exitWaitLimit());
}

void Session::end(std::chrono::steady_clock::time_point deadline) {
  if (ended_) return;
  ended_ = true;
  std::vector<std::string> unfinished;
  if (demoServer_ && !demoServer_->stop(deadline)) {
    unfinished.push_back("the demo server's stop (its save to the home)");
    // Its threads still use it.
    (void)demoServer_.release();
  }
  // A picture still arriving, and the cache's copy of it, are written into the home folder
  // from other threads; let them land before it goes.
  const auto left = [deadline] {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                    std::chrono::milliseconds(0));
  };
  if (!fnd::RunLoop::main().runUntil([] { return webimage::ImageDownloader::shared().runningDownloads() == 0; },
                                     left())) {
    unfinished.push_back("the pictures still arriving");
  }
  if (!webimage::ImageCache::shared().waitForDiskWrites(left())) {
    unfinished.push_back("the picture cache's disk writes");
  }
  if (!unfinished.empty()) {
    std::string what;
    for (std::size_t i = 0; i < unfinished.size(); ++i) {
      what += (i == 0 ? "" : i + 1 == unfinished.size() ? " and " : ", ") + unfinished[i];
    }
    // Not held by a stream nobody reads: the exit comes next.
    fnd::logWithin("sim: " + what + " had not ended by the end's bound; the home is left as it is",
                   fnd::DispatchQueue::kExitLineLimit);
    return;
  }
  if (removeHome_) {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
}

void Session::launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const fnd::Json& launchOptions) {
  auto& application = ui::Application::shared();
  application.setDelegate(std::move(delegate));
  application.launch(launchOptions);
  fnd::RunLoop::main().runUntilIdle();
  // A server whose data is broken answers errors; waitForDemoServer tells why.
  if (demoServer_) demoServer_->waitUntilLoaded();
}

bool Session::waitForDemoServer(std::string& error) {
  if (!demoServer_) return true;
  if (auto problem = demoServer_->waitUntilLoaded()) {
    error = "cannot start the demo server: " + *problem;
    return false;
  }
  return true;
}

}  // namespace sim
