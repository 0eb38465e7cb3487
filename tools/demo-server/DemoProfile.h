#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <string>

#include "fnd/Json.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoReply.h"
#include "tools/demo-server/DemoResource.h"
#include "tools/demo-server/DemoResourceRequest.h"

// The parent's profile and the cloud storage beside it: the user info with its menu, the
// avatar change, the storage tokens, the upload endpoint and the files it keeps, and the
// pictures the server draws itself (the demo parents' and pupils' avatars, the menu icon). Addresses it
// hands out are under the server's own base address. State is locked: the server's threads
// call in at once; storage tokens expire on the process clock.
class DemoProfile {
 public:
  // What "/parent/user/get-user-info" answers under "menu".
  enum class Menu { Rows, Empty, Missing };

  static constexpr const char* kAvatarsPath = "/resources/avatars/";
  static constexpr const char* kMenuIconPath = "/resources/menu/mall@2x.png";
  static constexpr const char* kFilesPath = "/files/";
  static constexpr fnd::Seconds kTokenLifetime{3600};
  // The largest file the storage takes.
  static constexpr std::size_t kMaxFileBytes = 10 * 1024 * 1024;

  DemoProfile(DemoAccounts& accounts, std::function<std::string()> baseURL);

  void setMenu(Menu menu);
  // Uploaded files are also written to `folder` and found there by a later server, so an
  // avatar set on an earlier run still shows. Set before serving.
  void keepFilesIn(std::filesystem::path folder);

  // "/parent/user/get-user-info": {"userInfo", "menu"} for the parent of `token`.
  DemoReply userInfo(const std::string& token) const;
  // "/parent/user/modify-info" {"headphoto"}: only an address of a file this storage keeps.
  DemoReply modifyInfo(const std::string& token, const fnd::Json& body);
  // "/parent/user/get-qiniu-token": {"token", "domainName", "expiredTimeStamp"}.
  DemoReply uploadToken(const std::string& token);

  // The upload endpoint: a multipart POST of "token", "key" and "file". Answers {"key",
  // "hash"}; 401 for a token it did not hand out or that expired, 400 for a missing or unsafe
  // key or no file, 413 for a file over kMaxFileBytes.
  DemoResource upload(const DemoResourceRequest& request);
  // A kept file (in memory or in the folder) by its path under kFilesPath, an avatar by its path under kAvatarsPath.
  DemoResource file(const std::string& path) const;
  DemoResource avatar(const std::string& path) const;
  DemoResource menuIcon() const;

  // "<base>/files": what uploaded files are served under.
  std::string filesDomain() const;

 private:
  struct StoredFile {
    std::string contentType;
    std::string bytes;
  };

  DemoAccounts& accounts_;
  const std::function<std::string()> baseURL_;
  mutable std::mutex mutex_;
  Menu menu_ = Menu::Rows;
  std::map<std::string, double> uploadTokens_;  // token -> expiry (seconds since 1970)
  std::map<std::string, StoredFile> files_;     // by key
  std::optional<std::filesystem::path> filesFolder_;

  // The file under `key`, from memory or the folder; needs `mutex_` held.
  std::optional<StoredFile> storedFileLocked(const std::string& key) const;
};
