/*
 * Serves the parent's user info and avatar change, hands out expiring upload tokens, accepts
 * uploads into an in-memory map that can be mirrored to a folder, and draws avatar and menu-icon
 * PNGs. One mutex guards the menu, token and file maps, and storedFileLocked() expects it held.
 * The expected order is uploadToken(), then upload() with that token, then modifyInfo() with the
 * served address, which succeeds only once the key can be found. Addresses are rebuilt from
 * baseURL_ on each call.
 */
#include "tools/demo-server/DemoProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "fnd/AtomicFile.h"
#include "fnd/Date.h"
#include "fnd/Digest.h"
#include "gfx/Context.h"
#include "gfx/Image.h"

namespace {

constexpr const char* kPngType = "image/png";

// Backgrounds of the drawn avatars, picked by the user id's last digit.
const gfx::Color kAvatarColors[] = {
    gfx::Color::rgb(39, 184, 244), gfx::Color::rgb(255, 153, 102), gfx::Color::rgb(120, 200, 120),
    gfx::Color::rgb(186, 140, 230), gfx::Color::rgb(240, 110, 140),
};

// A head and shoulders on a coloured square: shapes only, so drawing needs no fonts and is
// safe on the server's threads.
std::string drawAvatar(int colorIndex) {
  gfx::Context context({120, 120});
  // The modulo keeps any index in range: avatar id 100284 ends in 4, and 4 % 5 = 4 picks the last
  // colour; a last digit of 7 gives 7 % 5 = 2.
  context.setFillColor(kAvatarColors[colorIndex % std::size(kAvatarColors)]);
  context.fillRect({0, 0, 120, 120});
  context.setFillColor(gfx::Color::whiteColor());
  context.fillEllipse({38, 22, 44, 44});
  context.fillEllipse({18, 74, 84, 80});
  return std::move(context).takeImage()->encodePNG();
}

// A shopping bag, 21 points at scale 2 (the "@2x" of its address tells the app).
std::string drawMenuIcon() {
  gfx::Context context({21, 21}, 2);
  const gfx::Color orange = gfx::Color::rgb(255, 128, 0);
  context.setFillColor(orange);
  context.fillRect({3, 7, 15, 12});
  context.setStrokeColor(orange);
  context.setLineWidth(1.5);
  context.strokeEllipse({7, 2, 7, 9});
  return std::move(context).takeImage()->encodePNG();
}

// Keys stay file names: no folders, no way out of the store.
bool isSafeKey(const std::string& key) {
  const bool named = std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
  // All the limits apply together: "../x" fails on both the slash and "..", "a/b" fails on the
  // slash, a 129-character name fails on length, and the empty key passes all_of but fails
  // !empty().
  return named && !key.empty() && key.size() <= 128 && key.find("..") == std::string::npos;
}

std::string contentTypeOf(const std::string& bytes) {
  // Only the leading signature bytes are checked, JPEG's FF D8 FF and PNG's 89 'PNG'; anything
  // else is served as opaque bytes.
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.starts_with("\x89PNG")) return kPngType;
  return "application/octet-stream";
}

DemoResource storageRefusal(int status, const std::string& error) {
  return DemoResource::json(status, nlohmann::json{{"error", error}}.dump());
}

}  // namespace

DemoProfile::DemoProfile(DemoAccounts& accounts, std::function<std::string()> baseURL)
    : accounts_(accounts), baseURL_(std::move(baseURL)) {}

void DemoProfile::setMenu(Menu menu) {
  std::lock_guard lock(mutex_);
  menu_ = menu;
}

void DemoProfile::keepFilesIn(std::filesystem::path folder) { filesFolder_ = std::move(folder); }

// In-memory copies win over the folder. A folder hit is read into a fresh StoredFile on each call
// and is not added to files_.
std::optional<DemoProfile::StoredFile> DemoProfile::storedFileLocked(const std::string& key) const {
  auto it = files_.find(key);
  if (it != files_.end()) return it->second;
  if (!filesFolder_ || !isSafeKey(key)) return std::nullopt;
  std::ifstream in(*filesFolder_ / key, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return StoredFile{contentTypeOf(bytes.str()), bytes.str()};
}

std::string DemoProfile::filesDomain() const { return baseURL_() + "/files"; }

DemoReply DemoProfile::userInfo(const std::string& token) const {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  fnd::Json payload = {{"userInfo", *user}};
  Menu menu;
  {
    std::lock_guard lock(mutex_);
    menu = menu_;
  }
  // Menu::Missing matches neither branch, so the reply carries no "menu" key at all.
  if (menu == Menu::Empty) payload["menu"] = fnd::Json::array();
  if (menu == Menu::Rows) {
    payload["menu"] = fnd::Json::array({{{"extID", 1},
                                         {"hasNew", 0},
                                         {"title", "Fennimo商城"},
                                         {"txt", ""},
                                         {"url", baseURL_() + "/page/ToMall.aspx"},
                                         {"icon", baseURL_() + kMenuIconPath}}});
  }
  return DemoReply::ok(payload);
}

DemoReply DemoProfile::modifyInfo(const std::string& token, const fnd::Json& body) {
  if (!accounts_.userOfToken(token)) return DemoAccounts::signInInvalid();
  // A missing key or a non-object body yields null JSON, which the is_string() test rejects.
  const fnd::Json photo = body.is_object() ? body.value("headphoto", fnd::Json()) : fnd::Json();
  const std::string prefix = filesDomain() + "/";
  // The address must start with this server's own "<base>/files/"; an address on another host, or
  // a bare key, is refused.
  if (!photo.is_string() || !photo.get<std::string>().starts_with(prefix)) {
    return DemoReply::error(DemoReply::kBadParameters, "头像地址无效");
  }
  const std::string key = photo.get<std::string>().substr(prefix.size());
  {
    std::lock_guard lock(mutex_);
    // The lock is released before setHeadPhoto(), so accounts_ is never called with mutex_ held.
    if (!storedFileLocked(key)) return DemoReply::error(DemoReply::kBadParameters, "头像地址无效");
  }
  // Kept as a path: the next server listens on another port.
  auto user = accounts_.setHeadPhoto(token, kFilesPath + key);
  return user ? DemoReply::ok(*user) : DemoAccounts::signInInvalid();
}

DemoReply DemoProfile::uploadToken(const std::string& token) {
  if (!accounts_.userOfToken(token)) return DemoAccounts::signInInvalid();
  // A random UUID hashed to hex and prefixed "up-"; upload() accepts only strings present in
  // uploadTokens_.
  const std::string uploadToken = "up-" + fnd::md5Hex(fnd::makeUUID(), false);
  // Expiry is absolute: a clock at second T gives T + 3600. Tokens are never removed from the map,
  // only rejected once they are past expiry.
  const double expiry = fnd::Date::now().secondsSince1970 + kTokenLifetime.count();
  {
    std::lock_guard lock(mutex_);
    uploadTokens_[uploadToken] = expiry;
  }
  return DemoReply::ok(
      {{"token", uploadToken}, {"domainName", filesDomain()}, {"expiredTimeStamp", expiry}});
}

DemoResource DemoProfile::upload(const DemoResourceRequest& request) {
  if (request.method != "POST") return storageRefusal(405, "POST only");
  const std::string key = request.field("key");
  {
    std::lock_guard lock(mutex_);
    auto token = uploadTokens_.find(request.field("token"));
    // The comparison is strict, so a request at exactly the expiry second still passes and one
    // second later gets 401. An unknown token, including an empty field, gets 401 before the key
    // is looked at.
    if (token == uploadTokens_.end() || fnd::Date::now().secondsSince1970 > token->second) {
      return storageRefusal(401, "invalid upload token");
    }
  }
  if (!isSafeKey(key)) return storageRefusal(400, "invalid key");
  auto file = request.files.find("file");
  if (file == request.files.end()) return storageRefusal(400, "no file");
  const std::string& bytes = file->second.content;
  if (bytes.size() > kMaxFileBytes) return storageRefusal(413, "file too large");
  // The disk write comes before the memory insert, so a failed write returns 500 with files_
  // unchanged.
  if (filesFolder_) {
    std::error_code ec;
    std::filesystem::create_directories(*filesFolder_, ec);
    if (auto error = fnd::writeFileAtomically(*filesFolder_ / key, bytes, 0600)) {
      return storageRefusal(500, "cannot store the file");
    }
  }
  {
    std::lock_guard lock(mutex_);
    files_[key] = StoredFile{contentTypeOf(bytes), bytes};
  }
  return DemoResource::json(200, nlohmann::json{{"key", key}, {"hash", fnd::md5Hex(bytes, false)}}.dump());
}

DemoResource DemoProfile::file(const std::string& path) const {
  if (!path.starts_with(kFilesPath)) return DemoResource::notFound();
  std::lock_guard lock(mutex_);
  auto stored = storedFileLocked(path.substr(std::string(kFilesPath).size()));
  if (!stored) return DemoResource::notFound();
  return DemoResource::bytes(stored->contentType, stored->bytes);
}

DemoResource DemoProfile::avatar(const std::string& path) const {
  // "/resources/avatars/ID.png", the id in digits.
  constexpr std::string_view prefix = "/resources/avatars/", suffix = ".png";
  if (!path.starts_with(prefix) || !path.ends_with(suffix)) return DemoResource::notFound();
  // For "/resources/avatars/12.png.png" the id is "12.png", which the digit check rejects.
  const std::string_view id = std::string_view(path).substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return DemoResource::notFound();
  }
  return DemoResource::bytes(kPngType, drawAvatar(id.back() - '0'));
}

DemoResource DemoProfile::menuIcon() const {
  // Drawn at the first ask, not while every server starts: most runs never show the menu.
  static const std::string icon = drawMenuIcon();
  return DemoResource::bytes(kPngType, icon);
}
