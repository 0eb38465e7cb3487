#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "fnd/HomePath.h"
#include "fnd/Json.h"

namespace fnd {

// Secrets of the app (the sign-in token) by key, in the stand-in for the phone's keychain:
// one file readable and writable by the user alone (mode 0600 from the moment it exists), in
// the app's private Library folder, replaced atomically on every change. Never logged.
// Thread-safe.
class SecureStore {
 public:
  // The app's store: Paths::library() / "secure-store.json". Its file follows the home:
  // after Paths::setHome() it keeps the new home's secrets (the app keeps one home for its
  // life; a test process sets one for each test).
  static SecureStore& shared();

  explicit SecureStore(std::filesystem::path file);

  std::optional<std::string> get(const std::string& key) const;
  // False when the value could not be written; the store then keeps its previous value.
  [[nodiscard]] bool set(const std::string& key, const std::string& value);
  // False when the value is still on disk. Needs no free space.
  [[nodiscard]] bool remove(const std::string& key);

  std::filesystem::path file() const;

 private:
  explicit SecureStore(HomePath file);

  // After a setHome(), moves to the home's file, if it is another one.
  void followLocked() const;
  [[nodiscard]] bool writeLocked(const Json& values);

  mutable std::mutex mutex_;
  // Mutable: a store that follows the home moves to the new file on a read too.
  mutable HomePath file_;
  mutable Json values_ = Json::object();
};

}  // namespace fnd
