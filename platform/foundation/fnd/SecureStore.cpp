#include "fnd/SecureStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fnd/AtomicFile.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace fnd {

SecureStore& SecureStore::shared() {
  static SecureStore* store = new SecureStore([] { return Paths::library() / "secure-store.json"; });
  return *store;
}

SecureStore::SecureStore(std::filesystem::path file)
    : file_(std::move(file)), values_(loadJsonStore(file_, "SecureStore")) {}

SecureStore::SecureStore(std::function<std::filesystem::path()> locate)
    : locate_(std::move(locate)),
      locatedIn_(Paths::homeGeneration()),
      file_(locate_()),
      values_(loadJsonStore(file_, "SecureStore")) {}

std::filesystem::path SecureStore::file() const {
  std::lock_guard lock(mutex_);
  followLocked();
  return file_;
}

void SecureStore::followLocked() const {
  if (!locate_) return;
  const std::uint64_t generation = Paths::homeGeneration();
  if (generation == locatedIn_) return;
  locatedIn_ = generation;
  std::filesystem::path file = locate_();
  if (file == file_) return;
  file_ = std::move(file);
  values_ = loadJsonStore(file_, "SecureStore");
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
  if (!values_.contains(key)) return true;
  Json next = values_;
  next.erase(key);
  // A removed secret must leave the disk even when it is full: deleting the file or
  // shrinking it in place needs no free space, where a rewrite does.
  if (next.empty()) {
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT) {
      log(std::string("SecureStore: cannot remove the store: ") + std::strerror(errno));
      return false;
    }
    values_ = std::move(next);
    return true;
  }
  if (writeLocked(next)) return true;
  if (auto error = shrinkFileInPlace(file_, next.dump())) {
    log("SecureStore: " + error->description);
    return false;
  }
  values_ = std::move(next);
  return true;
}

bool SecureStore::writeLocked(const Json& values) {
  std::string text;
  try {
    text = values.dump();
  } catch (const Json::exception&) {
    log("SecureStore: refusing a value that is not valid UTF-8");
    return false;
  }
  if (auto error = writeFileAtomically(file_, text, 0600)) {
    log("SecureStore: " + error->description);
    return false;
  }
  values_ = values;
  return true;
}

}  // namespace fnd
