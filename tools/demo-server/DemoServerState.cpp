#include "tools/demo-server/DemoServerState.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fnd/AtomicFile.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"

namespace {

constexpr const char* kOwner = "DemoServer";

// The change the current thread made last, and on which state: a request's thread waits for
// that one before its answer goes out.
struct ChangeMark {
  const DemoServerState* state = nullptr;
  std::uint64_t generation = 0;
};
thread_local ChangeMark changeMark;

}  // namespace

DemoServerState::DemoServerState(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {}

DemoServerState::~DemoServerState() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  signal_.notify_all();
  if (writer_.joinable()) writer_.join();
}

fnd::Json DemoServerState::read() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return fnd::Json::object();
  fnd::Json saved = fnd::loadJsonStore(file_, kOwner);
  if (saved.empty()) return saved;
  if (saved.value("version", fnd::Json()) != fnd::Json(kVersion)) {
    setAside("not of version " + std::to_string(kVersion));
    return fnd::Json::object();
  }
  saved.erase("version");
  return saved;
}

void DemoServerState::setAside(const std::string& reason) {
  const auto seconds = static_cast<long long>(std::floor(fnd::Clock::current().wallTime()));
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + std::to_string(seconds);
  const std::string outcome = std::rename(file_.c_str(), aside.c_str()) == 0
                                  ? "moved it aside as " + aside.filename().string()
                                  : std::string("cannot move it aside: ") + std::strerror(errno);
  fnd::log(std::string(kOwner) + ": ignoring " + file_.filename().string() + " (" + reason + "); " + outcome);
}

void DemoServerState::startSaving(std::function<fnd::Json()> snapshot) {
  snapshot_ = std::move(snapshot);
  writer_ = std::thread([this] { runWriter(); });
}

void DemoServerState::changed() {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = ++changes_;
  }
  signal_.notify_all();
  changeMark = {this, generation};
}

void DemoServerState::awaitSaveOfThisThread() {
  const ChangeMark mark = changeMark;
  if (mark.state != this) return;
  awaitSaved(mark.generation);
  changeMark = {};
}

void DemoServerState::flush() {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = changes_;
  }
  awaitSaved(generation);
}

void DemoServerState::awaitSaved(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return;
  signal_.wait(lock, [&] { return saved_ >= generation; });
}

void DemoServerState::runWriter() {
  std::unique_lock lock(mutex_);
  for (;;) {
    signal_.wait(lock, [this] { return changes_ > saved_ || ending_; });
    if (changes_ == saved_) return;
    // Whatever is noted up to here is in the snapshot taken after it.
    const std::uint64_t generation = changes_;
    lock.unlock();
    fnd::Json state = snapshot_();
    state["version"] = kVersion;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Tokens and password hashes: for the user alone.
    if (auto error = fnd::writeFileAtomically(file_, state.dump(), 0600)) {
      fnd::log(std::string(kOwner) + ": cannot save " + file_.string() + ": " + error->description);
    }
    lock.lock();
    saved_ = generation;
    signal_.notify_all();
  }
}
