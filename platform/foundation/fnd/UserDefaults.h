#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "fnd/HomePath.h"
#include "fnd/Json.h"

namespace fnd {

// Small persistent state as JSON values by key. Every change is written through at once and
// atomically (see writeFileAtomically), so a crash loses nothing that was set before it and
// the next process reads the same values. The file is the user's alone (0600), like the
// phone's app sandbox; still not for secrets: those go to SecureStore.
// Thread-safe.
class UserDefaults {
 public:
  // The app's defaults: Paths::preferences() / "<bundle identifier>.json". Its file follows
  // the home: after Paths::setHome() it reads and writes the new home's file (the app keeps
  // one home for its life; a test process sets one for each test).
  static UserDefaults& standard();

  // Reads the store in `file` (empty when the file is missing or unreadable).
  explicit UserDefaults(std::filesystem::path file);

  // A copy of the value; null when absent.
  Json object(const std::string& key) const;
  // Stores `value`; a null value removes the key. A value that cannot be written as JSON
  // text (a string that is not UTF-8) is refused and logged.
  void set(const std::string& key, const Json& value);
  void remove(const std::string& key);

  // Typed reads with the phone's conversions: numbers and strings convert into each other,
  // "YES"/"true" read as true; absent or unconvertible values read as empty, 0 or false.
  std::optional<std::string> string(const std::string& key) const;
  long long integer(const std::string& key) const;
  bool boolean(const std::string& key) const;
  double doubleValue(const std::string& key) const;

  // Writes again if an earlier write failed; true when the file holds every value.
  [[nodiscard]] bool synchronize();

  std::filesystem::path file() const;

 private:
  explicit UserDefaults(HomePath file);

  // After a setHome(), moves to the home's file, if it is another one.
  void followLocked() const;
  // Writes every value to `file`.
  [[nodiscard]] bool writeLocked(const std::filesystem::path& file) const;

  mutable std::mutex mutex_;
  // Mutable: a store that follows the home moves to the new file on a read too.
  mutable HomePath file_;
  mutable Json values_ = Json::object();
  mutable bool dirty_ = false;
};

}  // namespace fnd
