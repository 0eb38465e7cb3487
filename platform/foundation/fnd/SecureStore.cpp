#include "fnd/SecureStore.h"

#include "fnd/AtomicFile.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace fnd {

SecureStore& SecureStore::shared() {
  static SecureStore* store = new SecureStore(Paths::library() / "secure-store.json");
  return *store;
}

SecureStore::SecureStore(std::filesystem::path file) : file_(std::move(file)) {
  if (auto stored = readJsonObjectFile(file_)) {
    values_ = std::move(*stored);
  } else {
    log("SecureStore: ignoring unreadable " + file_.filename().string());
  }
}

std::optional<std::string> SecureStore::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool SecureStore::set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  Json next = values_;
  next[key] = value;
  return writeLocked(next);
}

bool SecureStore::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!values_.contains(key)) return true;
  Json next = values_;
  next.erase(key);
  return writeLocked(next);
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
