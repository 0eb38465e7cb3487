#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fnd/DispatchQueue.h"
#include "fnd/Json.h"

// What parents changed on a demo server (accounts, sign-ins, links, comments and likes),
// kept in a folder so that the next server on the same folder carries on where this one
// stopped. The file is replaced atomically on a queue of its own, so several changes close
// together cost one write, and the process's exit waits for a write under way (to its bound:
// see fnd::DispatchQueue); a request that changed something is answered only once the write
// that holds its change has landed, so no answered change is lost to a crash. A change whose
// write fails is undone in memory too: its request is answered as the server's failure, and
// neither a later answer nor a later write may carry a change that was refused.
//
// One server at a time owns the folder: each save replaces the whole file, so two servers
// on one folder would each undo what the other had confirmed. The owner holds an exclusive
// lock on kLockFileName in it for its life; the system drops it when the process ends.
class DemoServerState {
 public:
  static constexpr const char* kFileName = "state.json";
  static constexpr const char* kLockFileName = "lock";
  // Kept alongside the file: a file written by another layout is set aside, not misread.
  static constexpr int kVersion = 1;
  // The largest file read: the demo's state is some kilobytes, and the file is read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 4 << 20;
  // Above this a saved id counter is not one this server wrote: ids stay exact in readers
  // that hold numbers as doubles, and counting on from it can never overflow.
  static constexpr long long kMaxSavedId = 1LL << 53;

  // The state kept in `folder` (made if missing), owned by this server: nullptr with the
  // reason in `error` when another server, in this process or another, owns it. Once owned,
  // the folder is swept of the temp files cut writes left (fnd::removeAbandonedTemporaryFiles).
  static std::unique_ptr<DemoServerState> claim(std::filesystem::path folder, std::string& error);
  // Saves what is still pending, then gives up the folder.
  ~DemoServerState();
  DemoServerState(const DemoServerState&) = delete;
  DemoServerState& operator=(const DemoServerState&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The saved state without its version; an empty object when nothing is saved, or when the
  // file cannot be read, is no regular file (a FIFO would block the start), is larger than
  // kMaxFileBytes or is of another version: then it is moved aside and that is logged.
  fnd::Json read();
  // Moves the file aside (fnd::moveFileAside: "state.json.corrupt-<unix time>", never over an
  // earlier one) and logs `reason`: for a file whose contents did not fit what the server keeps.
  void setAside(const std::string& reason);

  // Starts saving: from now on each changed() leads to a write of what `snapshot` gives. When
  // a write fails, `restore` is handed the state last written (or the one at this start), so
  // every change that write held is undone in memory as well.
  void startSaving(std::function<fnd::Json()> snapshot, std::function<void(const fnd::Json&)> restore);
  // Held, shared, by whatever changes the state (a request's handler) while it does: a write
  // and the undoing of a failed one wait for no change half made, and let none begin.
  [[nodiscard]] std::shared_lock<std::shared_mutex> holdForChange();
  // Notes a change; it is saved soon. The calling thread is marked as having made one.
  void changed();
  // Blocks until the changes the calling thread marked are saved, or undone because their
  // write failed (which is logged), then clears its mark; false when they were undone. At
  // once, true, for a thread that changed nothing.
  [[nodiscard]] bool awaitSaveOfThisThread();
  // Blocks until every change noted so far is saved or failed.
  void flush();
  // The same, until `deadline` at most; false when a write had not ended by then (the disk
  // stopped answering). Later writes still land.
  [[nodiscard]] bool flush(std::chrono::steady_clock::time_point deadline);

  // A saved whole number (a count, a time in seconds) from `lowest` to kMaxSavedId, read
  // without an undefined conversion; throws std::runtime_error ("<what> out of range") for
  // anything else, a fraction or text among it, so the state is set aside.
  static long long readSavedNumber(const fnd::Json& value, long long lowest, const std::string& what);
  // A saved id counter ("nextId"): a saved number from 1.
  static long long readSavedId(const fnd::Json& value);

 private:
  DemoServerState(std::filesystem::path folder, int lockDescriptor);

  // Until the write that covers `generation` has ended, or until `deadline`: the write's end,
  // true when it landed and false when it failed; nullopt at the deadline.
  std::optional<bool> awaitSaved(std::uint64_t generation,
                                 std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  // The generation of the last change noted.
  std::uint64_t noted();
  // On the queue: takes the state a failed write falls back to, then lets changes begin.
  void takeFallback();
  // On the queue: writes what changed since the last write, if anything did.
  void writeChanges();

  const std::filesystem::path folder_;
  const std::filesystem::path file_;
  // Open for the state's life: closing it releases the folder's lock.
  const int lockDescriptor_;
  std::function<fnd::Json()> snapshot_;
  std::function<void(const fnd::Json&)> restore_;
  // The state as the file holds it, or as it was when saving began: what a failed write
  // falls back to. On the queue.
  fnd::Json lastWritten_;
  // Shared by changes, taken whole by a write; never taken while `mutex_` is held.
  std::shared_mutex changing_;

  std::mutex mutex_;  // guards the five below the signal
  std::condition_variable signal_;
  std::uint64_t changes_ = 0;  // generation of the last change noted
  std::uint64_t saved_ = 0;    // generation of the last change written or undone
  // The generations whose write failed, so they were undone: first and last of each write.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> undone_;
  // Until the queue holds the state to fall back on, no change may begin.
  bool fallbackTaken_ = false;
  bool saving_ = false;
  // Last, so its work has ended before what the work uses goes.
  fnd::SerialQueue writes_{"demo-server.state"};
};
