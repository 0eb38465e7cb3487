#pragma once
#include <cstdint>
#include <filesystem>

namespace webview {

// Where the engine keeps the web data of one sign-in under the app's home: its data and disk
// cache in Library/Caches/WebKit/N and its cookies in Library/Cookies/N, N being the
// session's serial, every folder of mode 0700 (another user of the machine must not read a
// parent's session). Serials only grow, so the highest on disk is the session in use: a
// parent signed in across runs finds her pages' data again, and every other folder under the
// two is of a session that ended (its removal cut short by a crash, say), nobody's to read.
// A serial has 18 digits at most; no run counts that far, but a folder put there may: the
// session after the last starts the count again from 1, every folder under the two removed
// first, so that the one made is always the highest.
struct WebsiteDataFolders {
  std::uint64_t serial = 0;
  std::filesystem::path data;
  std::filesystem::path cookies;

  // The session in use under the home now: the highest on disk, or the first, made.
  static WebsiteDataFolders inUse();
  // A new session's, above every one on disk (or, past the last serial, alone), made: from
  // now on the one in use.
  static WebsiteDataFolders makeNext();
  // The end of the session in use while no engine runs: a new session's folders, every
  // other removed.
  static void startOver();

  // Removes this session's folders.
  void remove() const;
  // Removes everything under the two folders but this session's.
  void removeOthers() const;
};

}  // namespace webview
