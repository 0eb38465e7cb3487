/*
 * Keeps a JSON object of string secrets both in memory and in one file, guarded by a single mutex.
 * Every public call first lets the HomePath follow the current home, reloading the map when the
 * file has moved. Writes build a copy, put it on disk with mode 0600, and only then replace the
 * in-memory map, so a failed write leaves memory matching the file. Removal tries an atomic
 * rewrite first; when that fails it shrinks the file in place, and when no key is left it deletes
 * the file.
 */
#include "fnd/SecureStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fnd/AtomicFile.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace fnd {

SecureStore& SecureStore::shared() {
  // Created once and never deleted, so no destructor runs at process exit; the lambda gives the
  // file's path under the current Library folder.
  static SecureStore* store =
      new SecureStore(HomePath([] { return Paths::library() / "secure-store.json"; }));
  return *store;
}

SecureStore::SecureStore(std::filesystem::path file) : SecureStore(HomePath(std::move(file))) {}

SecureStore::SecureStore(HomePath file)
    : file_(std::move(file)), values_(loadJsonStore(file_.path(), "SecureStore")) {}

std::filesystem::path SecureStore::file() const {
  std::lock_guard lock(mutex_);
  followLocked();
  return file_.path();
}

void SecureStore::followLocked() const {
  // A changed path drops the old map and reads the new file, so one home's secrets never show in
  // another.
  if (file_.follow()) values_ = loadJsonStore(file_.path(), "SecureStore");
}

std::optional<std::string> SecureStore::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  followLocked();
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool SecureStore::set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  followLocked();
  Json next = values_;
  next[key] = value;
  return writeLocked(next);
}

bool SecureStore::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  followLocked();
  // A missing key is already off the disk, so this succeeds without writing.
  if (!values_.contains(key)) return true;
  Json next = values_;
  next.erase(key);
  // A removed secret must leave the disk even when it is full: deleting the file or
  // shrinking it in place needs no free space, where a rewrite does.
  if (next.empty()) {
    // ENOENT counts as success: with no file there is no secret on disk.
    if (::unlink(file_.path().c_str()) != 0 && errno != ENOENT) {
      log(std::string("SecureStore: cannot remove the store: ") + std::strerror(errno));
      return false;
    }
    values_ = std::move(next);
    return true;
  }
  // values_ changes only after the rewrite or the in-place shrink has succeeded, so a false result
  // leaves memory as it was.
  if (writeLocked(next)) return true;
  if (auto error = shrinkFileInPlace(file_.path(), next.dump())) {
    log("SecureStore: " + error->description);
    return false;
  }
  values_ = std::move(next);
  return true;
}

bool SecureStore::writeLocked(const Json& values) {
  std::string text;
  try {
    // dump throws on a string that is not valid UTF-8; catching it turns that into a false result,
    // with the map unchanged.
    text = values.dump();
  } catch (const Json::exception&) {
    log("SecureStore: refusing a value that is not valid UTF-8");
    return false;
  }
  if (auto error = writeFileAtomically(file_.path(), text, 0600)) {
    log("SecureStore: " + error->description);
    return false;
  }
  values_ = values;
  return true;
}

}  // namespace fnd
