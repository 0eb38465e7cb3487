/*
 * A JSON object of key/value pairs, held in memory behind one mutex and rewritten whole to its
 * file after each change. Every public call locks and then calls followLocked(), so a store tied
 * to the home moves to the current home's file before acting. Writes go through writeLocked(),
 * which sets dirty_ on failure; synchronize() and the next change then try again. set() screens
 * out keys and values that would make the dump throw before they enter the store, and the typed
 * readers convert whatever JSON type is stored.
 */
#include "fnd/UserDefaults.h"

#include <cctype>
#include <cstdlib>

#include "fnd/AtomicFile.h"
#include "fnd/Bundle.h"
#include "fnd/JsonDepth.h"
#include "fnd/JsonInteger.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace fnd {
namespace {

// The leading decimal number of a text, as the phone reads numbers out of strings.
double leadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The text is wrapped in a JSON string and dumped; dump() throws Json::exception on text that is
// not UTF-8, and the catch turns that into false. For example, "bad\xc3" ends in the middle of a
// sequence, so it fails.
bool isValidUtf8(const std::string& text) {
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace

// The store is created on the first call, with thread-safe initialisation of the function-local
// static, and is never deleted. The lambda lets HomePath recompute the file under whatever home is
// current; an empty bundle identifier falls back to "defaults.json".
UserDefaults& UserDefaults::standard() {
  static UserDefaults* defaults = new UserDefaults(HomePath([] {
    std::string id = Bundle::main().bundleIdentifier();
    return Paths::preferences() / ((id.empty() ? "defaults" : id) + ".json");
  }));
  return *defaults;
}

UserDefaults::UserDefaults(std::filesystem::path file) : UserDefaults(HomePath(std::move(file))) {}

// values_ reads from file_.path(), which works because file_ is declared first and members are
// constructed in declaration order.
UserDefaults::UserDefaults(HomePath file)
    : file_(std::move(file)), values_(loadJsonStore(file_.path(), "UserDefaults")) {}

std::filesystem::path UserDefaults::file() const {
  std::lock_guard lock(mutex_);
  followLocked();
  return file_.path();
}

// follow() returns the previous path only when the home has changed. The old file then gets one
// more write if it is dirty, and the new file's contents replace the in-memory values. dirty_ is
// cleared even if that write failed, because the values now match the new file.
void UserDefaults::followLocked() const {
  const auto left = file_.follow();
  if (!left) return;
  // A change the old file still lacks gets its last chance there.
  if (dirty_) (void)writeLocked(*left);
  values_ = loadJsonStore(file_.path(), "UserDefaults");
  dirty_ = false;
}

Json UserDefaults::object(const std::string& key) const {
  std::lock_guard lock(mutex_);
  followLocked();
  auto it = values_.find(key);
  // A copy is returned, so a caller cannot change the store except through set().
  return it == values_.end() ? Json() : *it;
}

void UserDefaults::set(const std::string& key, const Json& value) {
  if (value.is_null()) {
    remove(key);
    return;
  }
  // A key or value the file cannot hold would fail every later write of the whole store.
  if (!isValidUtf8(key)) {
    log("UserDefaults: refusing a key that is not valid UTF-8");
    return;
  }
  if (jsonValueTooDeep(value)) {
    log("UserDefaults: refusing a value for " + key + " nested deeper than " +
        std::to_string(kMaxJsonDepth) + " levels");
    return;
  }
  // Dumping the whole value catches invalid text nested inside an object or array, which the key
  // check cannot see.
  try {
    (void)value.dump();
  } catch (const Json::exception&) {
    log("UserDefaults: refusing a value for " + key + " that is not valid UTF-8");
    return;
  }
  std::lock_guard lock(mutex_);
  followLocked();
  auto it = values_.find(key);
  // An unchanged value skips the write only while the file is up to date; with dirty_ set, the
  // same set() retries the earlier failed write.
  if (it != values_.end() && *it == value && !dirty_) return;
  values_[key] = value;
  // Logged and kept dirty: synchronize() and the next change write again.
  (void)writeLocked(file_.path());
}

void UserDefaults::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  followLocked();
  // erase() returns 0 for an absent key, but a pending failed write is still retried.
  if (values_.erase(key) == 0 && !dirty_) return;
  if (writeLocked(file_.path())) return;
  // A removal (a sign-out) must reach the disk even when it is full.
  if (auto error = shrinkFileInPlace(file_.path(), values_.dump(2))) {
    log("UserDefaults: " + error->description);
    return;
  }
  // dirty_ is cleared only after the in-place rewrite has succeeded, since only then does the file
  // hold every value.
  dirty_ = false;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
  Json value = object(key);
  if (value.is_string()) return value.get<std::string>();
  // A number comes back as its JSON text, so 12 gives "12" and 2.5 gives "2.5"; booleans, arrays
  // and objects give nullopt.
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

long long UserDefaults::integer(const std::string& key) const {
  return jsonInteger(object(key));
}

bool UserDefaults::boolean(const std::string& key) const {
  Json value = object(key);
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lower-casing first lets "YES" and "True" match. Any other text is true when it starts with a
    // non-zero number: "34abc" is true and "hello" is false.
    return text == "yes" || text == "true" || leadingNumber(text) != 0;
  }
  return false;
}

double UserDefaults::doubleValue(const std::string& key) const {
  Json value = object(key);
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) return leadingNumber(value.get<std::string>());
  return 0;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  followLocked();
  // When the last write succeeded there is nothing to do; otherwise one more write is attempted
  // and its result is returned.
  return !dirty_ || writeLocked(file_.path());
}

bool UserDefaults::writeLocked(const std::filesystem::path& file) const {
  // Each write dumps the whole object with a two-space indent and mode 0600, so the cost grows
  // with the store, not with the change.
  if (auto error = writeFileAtomically(file, values_.dump(2), 0600)) {
    dirty_ = true;
    log("UserDefaults: " + error->description);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace fnd
