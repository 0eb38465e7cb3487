/*
 * Keeps a demo server's changeable state in one JSON file inside a folder that only one holder may
 * use at a time, enforced by an exclusive flock on a lock file kept open for the object's life.
 * claim() takes the folder, read() returns the saved state once its version checks out, and
 * startSaving() hands over a snapshot function and a restore function. Each change runs under the
 * shared lock from holdForChange(), then changed() numbers it and queues writeChanges(), which
 * takes a snapshot under the exclusive lock and writes the file atomically. A failed write rolls
 * memory back to the last snapshot that reached disk. The counters changes_ and saved_ let a
 * request, flush() or stop wait for a change to reach disk and learn whether it was undone.
 */
#include "tools/demo-server/DemoServerState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "fnd/AtomicFile.h"
#include "fnd/JsonInteger.h"
#include "fnd/Log.h"

namespace {

constexpr const char* kOwner = "DemoServer";

// The change the current thread made last, and on which state: a request's thread waits for
// that one before its answer goes out.
struct ChangeMark {
  const DemoServerState* state = nullptr;
  std::uint64_t generation = 0;
};
// Thread-local, so each request thread waits only for its own last change; the state pointer keeps
// one state's mark from counting for another.
thread_local ChangeMark changeMark;

}  // namespace

std::unique_ptr<DemoServerState> DemoServerState::claim(std::filesystem::path folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return nullptr;
  }
  const std::filesystem::path lockFile = folder / kLockFileName;
  // O_NOFOLLOW refuses a lock file that is a symbolic link, and O_CLOEXEC keeps child processes
  // from inheriting the descriptor and with it the lock.
  const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    error = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // Non-blocking, so a folder already locked through another open of this file fails at once with
  // EWOULDBLOCK instead of waiting; the lock lasts until the destructor closes the descriptor.
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(descriptor);
    error = code == EWOULDBLOCK ? folder.string() + " is in use by another process (a simulator on the same home?)"
                                : "cannot lock " + lockFile.string() + ": " + std::strerror(code);
    return nullptr;
  }
  // Its own writes' leftovers, now that no other server writes here: a write cut by an earlier
  // end left its temp file, which holds the accounts' tokens as the state does.
  if (const std::size_t removed = fnd::removeAbandonedTemporaryFiles(folder)) {
    fnd::log(std::string(kOwner) + ": removed " + std::to_string(removed) + " temp files of cut writes under " +
             folder.string());
  }
  return std::unique_ptr<DemoServerState>(new DemoServerState(std::move(folder), descriptor));
}

DemoServerState::DemoServerState(std::filesystem::path folder, int lockDescriptor)
    : folder_(std::move(folder)), file_(folder_ / kFileName), lockDescriptor_(lockDescriptor) {}

DemoServerState::~DemoServerState() {
  // Writes the changes still queued before the lock is released, so the next server on the folder
  // reads them.
  flush();
  ::close(lockDescriptor_);
}

fnd::Json DemoServerState::read() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (!std::filesystem::exists(status)) return fnd::Json::object();
  if (!std::filesystem::is_regular_file(status)) {
    setAside("not a regular file");
    return fnd::Json::object();
  }
  // Shifting kMaxFileBytes right by 20 gives the limit in whole mebibytes, for the message only.
  if (std::filesystem::file_size(file_, ec) > kMaxFileBytes) {
    setAside("larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    return fnd::Json::object();
  }
  fnd::Json saved = fnd::loadJsonStore(file_, kOwner);
  if (saved.empty()) return saved;
  // A missing or different version is set aside rather than read, so restore never receives a file
  // of another layout.
  if (saved.value("version", fnd::Json()) != fnd::Json(kVersion)) {
    setAside("not of version " + std::to_string(kVersion));
    return fnd::Json::object();
  }
  saved.erase("version");
  return saved;
}

void DemoServerState::setAside(const std::string& reason) {
  fnd::log(std::string(kOwner) + ": ignoring " + file_.filename().string() + " (" + reason + "); " +
           fnd::moveFileAside(file_));
}

long long DemoServerState::readSavedNumber(const fnd::Json& value, long long lowest, const std::string& what) {
  const long long number = fnd::jsonInteger(value);
  // jsonInteger truncates: a fraction is no number this server wrote.
  const bool whole = value.is_number_integer() || (value.is_number_float() && value.get<double>() == double(number));
  if (!whole || number < lowest || number > kMaxSavedId) throw std::runtime_error(what + " out of range");
  return number;
}

// Id counters start at 1, so a saved 0 throws.
long long DemoServerState::readSavedId(const fnd::Json& value) { return readSavedNumber(value, 1, "an id counter"); }

void DemoServerState::startSaving(std::function<fnd::Json()> snapshot,
                                  std::function<void(const fnd::Json&)> restore) {
  snapshot_ = std::move(snapshot);
  restore_ = std::move(restore);
  {
    std::lock_guard lock(mutex_);
    saving_ = true;
  }
  // The fallback snapshot is taken on the write queue; holdForChange() blocks changes until it
  // exists, so a failed first write restores the state from before any change.
  writes_.async([this] { takeFallback(); });
}

std::shared_lock<std::shared_mutex> DemoServerState::holdForChange() {
  {
    std::unique_lock lock(mutex_);
    signal_.wait(lock, [this] { return fallbackTaken_; });
  }
  // Shared: changes run side by side, but none while takeFallback() or writeChanges() holds
  // changing_ exclusively for its snapshot and any restore.
  return std::shared_lock(changing_);
}

void DemoServerState::changed() {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = ++changes_;
  }
  changeMark = {this, generation};
  // The first write to run takes every change noted by then; the others find nothing left.
  writes_.async([this] { writeChanges(); });
}

bool DemoServerState::awaitSaveOfThisThread() {
  const ChangeMark mark = changeMark;
  if (mark.state != this) return true;
  changeMark = {};
  // Clearing the mark makes a second call return true at once; false means the write that carried
  // this change failed and the change was undone.
  return *awaitSaved(mark.generation);
}

void DemoServerState::flush() { (void)awaitSaved(noted()); }

bool DemoServerState::flush(std::chrono::steady_clock::time_point deadline) {
  return awaitSaved(noted(), deadline).has_value();
}

std::uint64_t DemoServerState::noted() {
  std::lock_guard lock(mutex_);
  return changes_;
}

std::optional<bool> DemoServerState::awaitSaved(std::uint64_t generation,
                                                std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  // Before startSaving() nothing is written, so every change counts as kept.
  if (!saving_) return true;
  const auto saved = [&] { return saved_ >= generation; };
  if (!deadline) {
    signal_.wait(lock, saved);
  } else if (!signal_.wait_until(lock, *deadline, saved)) {
    return std::nullopt;
  }
  // Example: with saved_ at 3, changes 4 and 5 taken by one failed write leave (4, 5) in undone_,
  // so awaiting 4 or 5 returns false, while 6 returns true once saved.
  return std::none_of(undone_.begin(), undone_.end(),
                      [generation](const auto& undone) { return undone.first <= generation && generation <= undone.second; });
}

void DemoServerState::takeFallback() {
  // Taken here, off the starting thread: it may hash the seeded passwords.
  {
    std::unique_lock noChange(changing_);
    lastWritten_ = snapshot_();
    std::lock_guard lock(mutex_);
    fallbackTaken_ = true;
  }
  signal_.notify_all();
}

void DemoServerState::writeChanges() {
  {
    std::lock_guard lock(mutex_);
    // A queued write whose changes an earlier write already took ends here.
    if (changes_ == saved_) return;
  }
  std::unique_lock noChange(changing_);
  std::uint64_t generation;
  {
    // Whatever is noted up to here is in the snapshot taken after it, and no change comes
    // between the snapshot and its undoing.
    std::lock_guard lock(mutex_);
    generation = changes_;
  }
  fnd::Json state = snapshot_();
  state["version"] = kVersion;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Tokens and password hashes: for the user alone.
  const auto error = fnd::writeFileAtomically(file_, state.dump(), 0600);
  state.erase("version");
  if (error) {
    fnd::log(std::string(kOwner) + ": cannot save " + file_.string() + ": " + error->description +
             "; its changes are undone");
    // Still under the exclusive lock, memory goes back to what the file holds, so no change slips
    // in between the failure and the rollback.
    restore_(lastWritten_);
  } else {
    lastWritten_ = std::move(state);
  }
  noChange.unlock();
  {
    std::lock_guard lock(mutex_);
    // saved_ advances even after a failure so that waiters wake; undone_ records which generations
    // were rolled back.
    if (error) undone_.emplace_back(saved_ + 1, generation);
    saved_ = generation;
  }
  signal_.notify_all();
}
