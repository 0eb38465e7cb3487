/*
 * Serves the demo's class feed: statuses with their likes and comments, notices and unread counts
 * for each parent, and generated feed pictures. The constructor turns the seed JSON into Status
 * records, converting each "minutesAgo" into an absolute addTime. Each request method checks the
 * token through accounts_, then takes mutex_ to read or change statuses_. Changes that state()
 * would save call changeListener_. state() and restore() write and read back only the changeable
 * parts, with seeded comments saved as their ids. Photos are stored as paths and turned into full
 * addresses with the current baseURL_ when answered.
 */
#include "tools/demo-server/DemoFeed.h"

#include <webp/encode.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "fnd/Date.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServerState.h"

namespace {

DemoReply unknownStatus() { return DemoReply::error(DemoFeed::kUnknownStatus, "动态不存在"); }

// Reads an id that the seed may give as a string or an integer. Any other type gives empty text,
// which matches no id.
std::string textOf(const fnd::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  return {};
}

// Gives empty text when the body is not an object or lacks the key, so a missing field reads like
// an empty one.
std::string field(const fnd::Json& body, const char* key) {
  return body.is_object() && body.contains(key) ? textOf(body[key]) : std::string();
}

// Items after the one whose id is `minID` ("0" or an unknown id: from the start), at most a
// page, and whether more follow.
template <class T, class IdOf>
std::pair<std::vector<const T*>, bool> pageAfter(const std::vector<T>& items,
                                                 const std::string& minID, IdOf idOf) {
  std::size_t start = 0;
  if (minID != "0" && !minID.empty()) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& t) { return idOf(t) == minID; });
    // For ids [a,b,c,d] and minID "b", start is 2 and the page begins at c. An id that is not in
    // the list sets start to the size, which gives an empty page.
    start = it == items.end() ? items.size() : static_cast<std::size_t>(it - items.begin()) + 1;
  }
  std::vector<const T*> page;
  for (std::size_t i = start; i < items.size() && page.size() < DemoFeed::kPageSize; ++i) {
    page.push_back(&items[i]);
  }
  // More follow only when the items before start plus the page still fall short of the list. For
  // example, start 2 with a page of 2 in 4 items gives false.
  return {page, start + page.size() < items.size()};
}

// The number of 1 to `maxDigits` digits that `text` starts with, followed by `end`; both are
// then taken off `text`. Nothing for other text or a number beyond an int.
std::optional<int> takeNumber(std::string_view& text, char end, std::size_t maxDigits) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Example: "12-34x" with end '-' gives 12 and leaves "34x". Text that is all digits has no end
  // character and is refused, as is a run longer than maxDigits.
  if (digits == 0 || digits > maxDigits || digits == text.size() || text[digits] != end) return std::nullopt;
  int value = 0;
  // The digit check above allows no sign, so only a value beyond int can fail here.
  if (std::from_chars(text.data(), text.data() + digits, value).ec != std::errc()) return std::nullopt;
  text.remove_prefix(digits + 1);
  return value;
}

// A picture of the class page: sky, a field and a sun, in colours picked by the id, so
// each status shows its own. Shapes only: no fonts on the server's threads.
std::shared_ptr<gfx::Image> drawPicture(int width, int height, int seed) {
  // The seed comes only from picture(), which reads digits, so it is never negative and seed % 4
  // is a valid index. For example, id 100050 picks the third sky.
  gfx::Context context({static_cast<double>(width), static_cast<double>(height)});
  const gfx::Color skies[] = {gfx::Color::rgb(135, 206, 235), gfx::Color::rgb(255, 204, 153),
                              gfx::Color::rgb(186, 170, 230), gfx::Color::rgb(160, 220, 200)};
  context.setFillColor(skies[seed % 4]);
  context.fillRect({0, 0, double(width), double(height)});
  context.setFillColor(gfx::Color::rgb(110, 180, 90));
  context.fillRect({0, height * 0.65, double(width), height * 0.35});
  // The sun's radius is 12% of the smaller side. For 750x500, r is 60 and the sun's box starts at
  // (540, 60), 120 wide.
  const double r = std::min(width, height) * 0.12;
  context.setFillColor(gfx::Color::rgb(255, 220, 60));
  context.fillEllipse({width * 0.72, height * 0.12, 2 * r, 2 * r});
  context.setFillColor(gfx::Color::whiteColor());
  context.fillEllipse({width * 0.1, height * 0.18, width * 0.3, height * 0.12});
  return std::move(context).takeImage();
}

// Drops the alpha byte of each ARGB pixel and packs red, green and blue for WebPEncodeRGB at
// quality 80. The encoder's buffer is copied into the string and then released with WebPFree.
std::string encodeOpaqueWebP(const gfx::Image& image) {
  const int w = image.pixelWidth();
  const int h = image.pixelHeight();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  const std::uint32_t* argb = image.argbPixels();
  for (int i = 0; i < w * h; ++i) {
    rgb[3 * i] = (argb[i] >> 16) & 0xFF;
    rgb[3 * i + 1] = (argb[i] >> 8) & 0xFF;
    rgb[3 * i + 2] = argb[i] & 0xFF;
  }
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGB(rgb.data(), w, h, w * 3, 80, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

// A map by parent's user id of the seed, empty when the seed has none. Data in an older shape
// (a list, or one number for every parent) is refused by file and key, so whoever keeps a
// data folder learns what to change.
fnd::Json feedSeedByParent(const fnd::Json& seed, const char* key) {
  auto it = seed.find(key);
  if (it == seed.end()) return fnd::Json::object();
  if (!it->is_object()) {
    throw std::runtime_error(std::string("feed.json: \"") + key + "\" is not a map by parent's user id");
  }
  return *it;
}

// The "minutesAgo" of a seeded status, comment or notice (`what`), 0 when it has none. One of
// another type, or beyond any time, is refused by file and key, as the other shapes are.
long long seedMinutesAgo(const fnd::Json& item, const std::string& what) {
  const auto it = item.find("minutesAgo");
  if (it == item.end()) return 0;
  return DemoServerState::readSavedNumber(*it, -DemoServerState::kMaxSavedId,
                                          "feed.json: \"minutesAgo\" of " + what);
}

}  // namespace

DemoFeed::DemoFeed(const fnd::Json& seed, DemoAccounts& accounts,
                   std::function<std::string()> baseURL)
    : accounts_(accounts), baseURL_(std::move(baseURL)) {
  // A seed that is not an object leaves the feed with no statuses, notices or unread counts.
  if (!seed.is_object()) return;
  // One clock reading for the whole seed keeps relative times. A status 5 minutes old with a
  // comment 3 minutes old gets addTimes of now-300 and now-180.
  const long long now = static_cast<long long>(fnd::Date::now().secondsSince1970);
  for (const auto& s : seed.value("statuses", fnd::Json::array())) {
    Status status;
    status.fields = s;
    // Likes and comments move into typed members and minutesAgo becomes addTime, so fields keeps
    // only what is answered as it is.
    status.fields.erase("likes");
    status.fields.erase("comments");
    status.fields.erase("minutesAgo");
    const std::string statusName = "status " + textOf(s.value("fragmentID", fnd::Json()));
    status.fields["addTime"] = now - seedMinutesAgo(s, statusName) * 60;
    for (const auto& l : s.value("likes", fnd::Json::array())) {
      status.likes.push_back({textOf(l["praiseID"]), textOf(l["userID"]), textOf(l["userName"]),
                              textOf(l["headPhoto"])});
    }
    for (const auto& c : s.value("comments", fnd::Json::array())) {
      status.comments.push_back({textOf(c["replyID"]), textOf(c["userID"]),
                                 textOf(c["fromUserName"]), c.value("toUserName", std::string()),
                                 textOf(c["headPhoto"]), c.value("content", std::string()),
                                 now - seedMinutesAgo(c, "a comment of " + statusName) * 60, true});
    }
    // Keeps the seed's comments so that restore() can bring one back from its saved id alone.
    status.seededComments = status.comments;
    statuses_.push_back(std::move(status));
  }
  const fnd::Json noticesByParent = feedSeedByParent(seed, "notices");
  for (const auto& [userID, notices] : noticesByParent.items()) {
    if (!notices.is_array()) throw std::runtime_error("feed.json: \"notices\" of " + userID + " is not a list");
    // Starts each listed parent's list empty. Every notice must be an object, gets an absolute
    // addTime and loses minutesAgo.
    fnd::Json& own = notices_[userID] = fnd::Json::array();
    for (auto n : notices) {
      if (!n.is_object()) throw std::runtime_error("feed.json: a notice of " + userID + " is not an object");
      n["addTime"] = now - seedMinutesAgo(n, "a notice of " + userID) * 60;
      n.erase("minutesAgo");
      own.push_back(std::move(n));
    }
  }
  const fnd::Json unreadByParent = feedSeedByParent(seed, "unreadCount");
  for (const auto& [userID, count] : unreadByParent.items()) {
    // Kept apart from unread_. A seeded count applies until noticeList sets that parent's live
    // count, and state() saves only unread_.
    seedUnread_[userID] = DemoServerState::readSavedNumber(count, 0, "feed.json: \"unreadCount\" of " + userID);
  }
}

// With base B, "/resources/a.png" becomes B followed by that path. Text without a leading slash,
// such as an address that is already full, passes unchanged.
std::string DemoFeed::addressOf(const std::string& path) const {
  return path.starts_with("/") ? baseURL_() + path : path;
}

// Reverses addressOf. It strips the base only when a "/" follows it, so a user's full photo
// address is stored as a path and answered with whatever base is current. baseURL_ is called each
// time.
std::string DemoFeed::pathOf(const std::string& address) const {
  const std::string base = baseURL_();
  return address.starts_with(base + "/") ? address.substr(base.size()) : address;
}

// Makes a linear search by fragmentID and returns the first match. Every caller holds mutex_.
const DemoFeed::Status* DemoFeed::statusLocked(const std::string& fragmentID) const {
  auto it = std::find_if(statuses_.begin(), statuses_.end(), [&](const Status& s) {
    return textOf(s.fields["fragmentID"]) == fragmentID;
  });
  return it == statuses_.end() ? nullptr : &*it;
}

// Reuses the const search, casting away only the const that it added itself through std::as_const.
DemoFeed::Status* DemoFeed::statusLocked(const std::string& fragmentID) {
  return const_cast<Status*>(std::as_const(*this).statusLocked(fragmentID));
}

fnd::Json DemoFeed::commentJsonLocked(const Comment& c, const std::string& fragmentID,
                                      const std::string& userID) const {
  // userType is 1 for user ids starting with "9" and 2 otherwise. isAuthor marks the viewer's own
  // comments.
  fnd::Json json = {{"replyID", c.replyID},       {"fragmentID", fragmentID},
                    {"content", c.content},       {"addTime", c.addTime},
                    {"fromUserName", c.fromUserName}, {"headPhoto", addressOf(c.headPhoto)},
                    {"isAuthor", c.userID == userID}, {"userType", c.userID.starts_with("9") ? 1 : 2}};
  // toUserName is set only for replies, so top-level comments omit the key.
  if (!c.toUserName.empty()) json["toUserName"] = c.toUserName;
  return json;
}

// Adds counts, isLike for the viewer and the first `comments` comments to the stored fields. New
// comments are inserted at the front. list() passes 3, and detail() passes the full count.
fnd::Json DemoFeed::statusJsonLocked(const Status& status, const std::string& userID,
                                     std::size_t comments) const {
  fnd::Json json = status.fields;
  const std::string id = textOf(json["fragmentID"]);
  for (const char* key : {"picture", "authorHeadPhoto"}) {
    // Stored picture paths become full addresses. A seeded value here that is not a string makes
    // get throw.
    if (json.contains(key)) json[key] = addressOf(json[key].get<std::string>());
  }
  json["prizeNum"] = status.likes.size();
  json["commentNum"] = status.comments.size();
  json["isLike"] = std::any_of(status.likes.begin(), status.likes.end(),
                               [&](const Like& l) { return l.userID == userID; });
  fnd::Json list = fnd::Json::array();
  for (std::size_t i = 0; i < status.comments.size() && i < comments; ++i) {
    list.push_back(commentJsonLocked(status.comments[i], id, userID));
  }
  json["comments"] = std::move(list);
  return json;
}

DemoReply DemoFeed::list(const std::string& token, const std::string& minID) const {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string userID = textOf((*user)["userID"]);
  std::lock_guard lock(mutex_);
  fnd::Json list = fnd::Json::array();
  bool hasMore = false;
  // Only users whose hasbindStudent is true see statuses. Others get an empty list and hasMore
  // false, but still get their unread count.
  if (user->value("hasbindStudent", false)) {
    auto [page, more] = pageAfter(statuses_, minID, [](const Status& s) {
      return textOf(s.fields["fragmentID"]);
    });
    for (const Status* s : page) list.push_back(statusJsonLocked(*s, userID, 3));
    hasMore = more;
  }
  auto unread = unread_.find(userID);
  auto seeded = seedUnread_.find(userID);
  // Prefers the live count that noticeList set, then the seeded count, then 0.
  const long long count = unread != unread_.end()    ? unread->second
                          : seeded != seedUnread_.end() ? seeded->second
                                                        : 0;
  return DemoReply::ok({{"list", list}, {"hasMore", hasMore}, {"unreadCount", count}});
}

DemoReply DemoFeed::detail(const std::string& token, const std::string& fragmentID) const {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  std::lock_guard lock(mutex_);
  const Status* status = statusLocked(fragmentID);
  if (!status) return unknownStatus();
  return DemoReply::ok(statusJsonLocked(*status, textOf((*user)["userID"]), status->comments.size()));
}

// A "status" of "1" likes and anything else unlikes. A repeated like or unlike changes nothing and
// does not notify, yet the reply still reports the requested state and the current count.
DemoReply DemoFeed::modifyLike(const std::string& token, const fnd::Json& body) {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string userID = textOf((*user)["userID"]);
  const bool like = field(body, "status") == "1";
  std::lock_guard lock(mutex_);
  Status* status = statusLocked(field(body, "fragment_id"));
  if (!status) return unknownStatus();
  auto mine = std::find_if(status->likes.begin(), status->likes.end(),
                           [&](const Like& l) { return l.userID == userID; });
  if (like && mine == status->likes.end()) {
    // The new like goes to the front. Its praiseID comes from the same counter as comment ids, and
    // the user's photo is stored as a path.
    status->likes.insert(status->likes.begin(),
                         {std::to_string(nextID_++), userID, user->value("userName", ""),
                          pathOf(user->value("headPhoto", ""))});
    // The listener runs with mutex_ held, here and in every other call, so it must not call this
    // DemoFeed's locking methods.
    if (changeListener_) changeListener_();
  } else if (!like && mine != status->likes.end()) {
    status->likes.erase(mine);
    if (changeListener_) changeListener_();
  }
  return DemoReply::ok({{"isLike", like}, {"prizeNum", status->likes.size()}});
}

// Shared by likeList and commentList. Member pointers pick which list of the status to page and
// which id field minID is matched against, and `json` shapes each entry. It runs under mutex_, so
// `json` may use the Locked helpers.
template <class Item>
DemoReply DemoFeed::pageOfStatus(const std::string& token, const std::string& fragmentID,
                                 const std::string& minID, std::vector<Item> Status::*items,
                                 std::string Item::*id,
                                 const std::function<fnd::Json(const Item&, const std::string& userID)>& json) const {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string userID = textOf((*user)["userID"]);
  std::lock_guard lock(mutex_);
  const Status* status = statusLocked(fragmentID);
  if (!status) return unknownStatus();
  auto [page, more] = pageAfter(status->*items, minID, [id](const Item& item) { return item.*id; });
  fnd::Json list = fnd::Json::array();
  for (const Item* item : page) list.push_back(json(*item, userID));
  return DemoReply::ok({{"list", list}, {"hasMore", more}});
}

DemoReply DemoFeed::likeList(const std::string& token, const std::string& fragmentID,
                             const std::string& minID) const {
  return pageOfStatus<Like>(token, fragmentID, minID, &Status::likes, &Like::praiseID,
                            [this](const Like& l, const std::string& userID) -> fnd::Json {
                              // Likes always report userType 2, unlike comments, which derive it
                              // from the user id.
                              return {{"praiseID", l.praiseID}, {"isAuthor", l.userID == userID},
                                      {"userType", 2}, {"userName", l.userName},
                                      {"headPhoto", addressOf(l.headPhoto)}};
                            });
}

DemoReply DemoFeed::commentList(const std::string& token, const std::string& fragmentID,
                                const std::string& minID) const {
  return pageOfStatus<Comment>(token, fragmentID, minID, &Status::comments, &Comment::replyID,
                               [this, fragmentID](const Comment& c, const std::string& userID) {
                                 return commentJsonLocked(c, fragmentID, userID);
                               });
}

DemoReply DemoFeed::createComment(const std::string& token, const fnd::Json& body) {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string fragmentID = field(body, "fragment_id");
  const std::string replyID = field(body, "reply_id");
  const std::string message = field(body, "message");
  // The message is checked before the lock and before the status is looked up. An empty message on
  // an unknown status therefore reports the empty message.
  if (message.empty()) return DemoReply::error(kEmptyMessage, "评论内容不能为空");
  if (message.find("敏感词") != std::string::npos) return DemoReply::error(kSensitiveMessage, "评论包含敏感词");
  std::lock_guard lock(mutex_);
  Status* status = statusLocked(fragmentID);
  if (!status) return unknownStatus();
  Comment comment{std::to_string(nextID_++), textOf((*user)["userID"]), user->value("userName", ""),
                  "", pathOf(user->value("headPhoto", "")), message,
                  static_cast<long long>(fnd::Date::now().secondsSince1970)};
  // A reply_id of "0" or empty means a top-level comment. Otherwise the answered comment must be
  // on the same status, and its author's name becomes toUserName.
  if (replyID != "0" && !replyID.empty()) {
    auto answered = std::find_if(status->comments.begin(), status->comments.end(),
                                 [&](const Comment& c) { return c.replyID == replyID; });
    if (answered == status->comments.end()) {
      return DemoReply::error(kUnknownComment, "评论不存在");
    }
    comment.toUserName = answered->fromUserName;
  }
  // Inserted at the front, so comment lists run newest first.
  status->comments.insert(status->comments.begin(), comment);
  if (changeListener_) changeListener_();
  // Answered with the author as viewer, so isAuthor is true.
  return DemoReply::ok(commentJsonLocked(comment, fragmentID, comment.userID));
}

DemoReply DemoFeed::deleteComment(const std::string& token, const fnd::Json& body) {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string replyID = field(body, "reply_id");
  std::lock_guard lock(mutex_);
  // Searches every status because the body names only the reply. The first comment found decides,
  // and another parent's comment is refused rather than skipped.
  for (Status& status : statuses_) {
    auto it = std::find_if(status.comments.begin(), status.comments.end(),
                           [&](const Comment& c) { return c.replyID == replyID; });
    if (it == status.comments.end()) continue;
    if (it->userID != textOf((*user)["userID"])) return DemoReply::error(kNotYours, "只能删除自己的评论");
    status.comments.erase(it);
    if (changeListener_) changeListener_();
    return DemoReply::ok(fnd::Json::object());
  }
  return DemoReply::error(kUnknownComment, "评论不存在");
}

DemoReply DemoFeed::deleteStatus(const std::string& token, const fnd::Json& body) {
  if (!accounts_.userOfToken(token)) return DemoAccounts::signInInvalid();
  std::lock_guard lock(mutex_);
  if (!statusLocked(field(body, "fragment_id"))) return unknownStatus();
  // Never deletes: a known status always answers kNotYours.
  return DemoReply::error(kNotYours, "只能删除自己的动态");
}

DemoReply DemoFeed::noticeList(const std::string& token) {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  const std::string userID = textOf((*user)["userID"]);
  std::lock_guard lock(mutex_);
  fnd::Json list = fnd::Json::array();
  auto own = notices_.find(userID);
  // A parent with no notices gets an empty list. Each entry's sender id becomes a headPhoto
  // address, and the status's picture and content are attached only while the status exists.
  for (const auto& n : own == notices_.end() ? fnd::Json::array() : own->second) {
    fnd::Json entry = n;
    entry.erase("userID");
    entry["headPhoto"] = addressOf("/resources/avatars/" + textOf(n["userID"]) + ".png");
    if (const Status* s = statusLocked(textOf(n["fragmentID"]))) {
      entry["fragmentPicture"] = s->fields.contains("picture")
                                     ? addressOf(s->fields["picture"].get<std::string>())
                                     : std::string();
      entry["fragmentContent"] = s->fields.value("content", std::string());
    }
    list.push_back(std::move(entry));
  }
  // Reading notices sets the parent's live unread count to 0. The listener fires only when the
  // parent had no live entry before, since insert_or_assign reports whether it inserted.
  auto [unread, added] = unread_.insert_or_assign(userID, 0);
  if (added && changeListener_) changeListener_();
  return DemoReply::ok({{"list", list}});
}

// Replaces the seed's statuses with `count` generated ones and keeps its other keys. For example,
// with count 3, i=1 gets id 100002, a 1080x1440 png, one like, one comment 8 minutes old and its
// own minutesAgo of 10.
fnd::Json DemoFeed::withLargeFeed(fnd::Json seed, int count) {
  struct Picture {
    int width, height;
    const char* extension;
  };
  static const Picture kPictures[] = {{750, 500, "jpg"}, {1080, 1440, "png"}, {2000, 3000, "jpg"}, {300, 900, "jpg"}};
  static const char* kTeachers[][2] = {{"9001", "王老师"}, {"9002", "李老师"}};
  static const char* kParents[][2] = {{"100302", "赵敏"}, {"100305", "吴静"}, {"100306", "郑华"}};
  static const char* kTopics[] = {"数学课上分组做了口算接力赛", "美术课画了春天的校园", "科学课观察了种子发芽",
                                  "体育课练习了跳绳和接力跑", "语文课朗读了古诗并讲了故事"};
  if (!seed.is_object()) seed = fnd::Json::object();
  fnd::Json statuses = fnd::Json::array();
  for (int i = 0; i < count; ++i) {
    // Ids fall as i grows and ages grow by 5 minutes, so the first status in the list is the
    // newest and has the largest id.
    const std::string id = std::to_string(100000 + count - i);
    const Picture& picture = kPictures[i % 4];
    const auto& teacher = kTeachers[i % 2];
    std::string content = "第" + std::to_string(i + 1) + "条：今天" + kTopics[i % 5] + "，同学们表现都很好。";
    if (i % 3 == 0) content += "请家长们在家里也和孩子聊一聊今天学到的东西，明天带上需要的用品。";
    fnd::Json likes = fnd::Json::array();
    fnd::Json comments = fnd::Json::array();
    // i % 4 likes and i % 3 comments give statuses with zero to three likes and zero to two
    // comments. praiseIDs add "0" and replyIDs add "1" to the status id, so generated like and
    // comment ids do not collide.
    for (int k = 0; k < i % 4; ++k) {
      const auto& parent = kParents[k];
      likes.push_back({{"praiseID", id + "0" + std::to_string(k)}, {"userID", parent[0]}, {"userName", parent[1]},
                       {"headPhoto", std::string("/resources/avatars/") + parent[0] + ".png"}});
    }
    for (int k = 0; k < i % 3; ++k) {
      const auto& parent = kParents[(i + k) % 3];
      comments.push_back({{"replyID", id + "1" + std::to_string(k)}, {"userID", parent[0]},
                          {"fromUserName", parent[1]},
                          {"headPhoto", std::string("/resources/avatars/") + parent[0] + ".png"},
                          {"content", "谢谢老师的分享，第" + std::to_string(i + 1) + "条我们在家也看了。"},
                          {"minutesAgo", 5 * i + 3 - k}});
    }
    statuses.push_back({{"fragmentID", id},
                        {"classID", "2032"},
                        {"className", "三年级（2）班"},
                        {"teacherID", teacher[0]},
                        {"authorUserName", teacher[1]},
                        {"authorHeadPhoto", std::string("/resources/avatars/") + teacher[0] + ".png"},
                        {"minutesAgo", 5 * i + 5},
                        {"content", content},
                        {"picture", std::string(kPicturesPath) + id + "-" + std::to_string(picture.width) + "x" +
                                        std::to_string(picture.height) + "." + picture.extension},
                        {"picture_width", picture.width},
                        {"picture_height", picture.height},
                        {"likes", likes},
                        {"comments", comments}});
  }
  seed["statuses"] = std::move(statuses);
  return seed;
}

DemoResource DemoFeed::picture(const std::string& path) {
  // "/resources/feed/ID-WxH.KIND", the width and height of four digits at most.
  constexpr std::string_view prefix = "/resources/feed/";
  if (!path.starts_with(prefix)) return DemoResource::notFound();
  std::string_view rest = std::string_view(path).substr(prefix.size());
  // "/resources/feed/100050-750x500.jpg" gives seed 100050, width 750, height 500 and a rest of
  // "jpg". Only the seed may be any length up to an int.
  const auto seed = takeNumber(rest, '-', rest.size());
  const auto width = seed ? takeNumber(rest, 'x', 4) : std::nullopt;
  const auto height = width ? takeNumber(rest, '.', 4) : std::nullopt;
  if (!height || (rest != "jpg" && rest != "png" && rest != "webp")) return DemoResource::notFound();
  if (*width == 0 || *height == 0 || *width > 4000 || *height > 4000) return DemoResource::notFound();
  const std::string kind(rest);
  // jpg maps to image/jpeg, and the other two map to image/png and image/webp.
  const std::string type = kind == "jpg" ? "image/jpeg" : "image/" + kind;
  {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return DemoResource::bytes(type, it->second);
  }
  auto image = drawPicture(*width, *height, *seed);
  std::string bytes = kind == "jpg"   ? image->encodeJPEG(0.8)
                      : kind == "png" ? image->encodePNG()
                                      : encodeOpaqueWebP(*image);
  std::lock_guard lock(mutex_);
  pictures_[path] = bytes;
  return DemoResource::bytes(type, bytes);
}

bool DemoFeed::isLikedBy(const std::string& fragmentID, const std::string& userID) const {
  std::lock_guard lock(mutex_);
  // An unknown status gives false.
  const Status* s = statusLocked(fragmentID);
  return s && std::any_of(s->likes.begin(), s->likes.end(),
                          [&](const Like& l) { return l.userID == userID; });
}

int DemoFeed::likeCount(const std::string& fragmentID) const {
  std::lock_guard lock(mutex_);
  const Status* s = statusLocked(fragmentID);
  // An unknown status counts 0 likes.
  return s ? static_cast<int>(s->likes.size()) : 0;
}

void DemoFeed::setChangeListener(std::function<void()> listener) {
  // Set under mutex_ because every call of the listener happens under it.
  std::lock_guard lock(mutex_);
  changeListener_ = std::move(listener);
}

// Saves only what requests change: each status's likes and comments, with seeded comments reduced
// to their ids, plus unread_ and nextID_. restore() takes everything else from the statuses built
// from the seed.
fnd::Json DemoFeed::state() const {
  std::lock_guard lock(mutex_);
  fnd::Json statuses = fnd::Json::object();
  for (const Status& status : statuses_) {
    fnd::Json likes = fnd::Json::array();
    for (const Like& l : status.likes) {
      likes.push_back({{"praiseID", l.praiseID}, {"userID", l.userID}, {"userName", l.userName},
                       {"headPhoto", l.headPhoto}});
    }
    fnd::Json comments = fnd::Json::array();
    for (const Comment& c : status.comments) {
      if (c.seeded) {
        comments.push_back({{"seededReplyID", c.replyID}});
        continue;
      }
      comments.push_back({{"replyID", c.replyID}, {"userID", c.userID},
                          {"fromUserName", c.fromUserName}, {"toUserName", c.toUserName},
                          {"headPhoto", c.headPhoto}, {"content", c.content}, {"addTime", c.addTime}});
    }
    statuses[textOf(status.fields["fragmentID"])] = {{"likes", std::move(likes)},
                                                     {"comments", std::move(comments)}};
  }
  return {{"statuses", std::move(statuses)}, {"unread", unread_}, {"nextId", nextID_}};
}

void DemoFeed::restore(const fnd::Json& state) {
  // Everything that can throw is read before the lock or into copies. The copies of statuses_,
  // unread_ and nextID_ replace the live ones only at the end, so a throw midway leaves the feed
  // unchanged.
  const fnd::Json& saved = state.at("statuses");
  if (!saved.is_object()) throw std::runtime_error("the statuses are not an object");
  const fnd::Json& savedUnread = state.at("unread");
  if (!savedUnread.is_object()) throw std::runtime_error("the unread counts are not an object");
  std::map<std::string, long long> unread;
  for (const auto& [userID, count] : savedUnread.items()) {
    unread[userID] = DemoServerState::readSavedNumber(count, 0, "an unread count");
  }
  const long long nextID = DemoServerState::readSavedId(state.at("nextId"));
  std::lock_guard lock(mutex_);
  std::vector<Status> statuses = statuses_;
  for (Status& status : statuses) {
    auto entry = saved.find(textOf(status.fields["fragmentID"]));
    // A status with no saved entry keeps its current likes and comments. Saved entries whose
    // fragmentID the seed no longer has are ignored.
    if (entry == saved.end()) continue;
    std::vector<Like> likes;
    for (const auto& l : entry->at("likes")) {
      likes.push_back({l.at("praiseID").get<std::string>(), l.at("userID").get<std::string>(),
                       l.at("userName").get<std::string>(), l.at("headPhoto").get<std::string>()});
    }
    std::vector<Comment> comments;
    for (const auto& c : entry->at("comments")) {
      if (c.contains("seededReplyID")) {
        const std::string id = c["seededReplyID"].get<std::string>();
        auto seeded = std::find_if(status.seededComments.begin(), status.seededComments.end(),
                                   [&](const Comment& s) { return s.replyID == id; });
        // A saved seeded id that the seed no longer has is dropped.
        if (seeded != status.seededComments.end()) comments.push_back(*seeded);
        continue;
      }
      comments.push_back({c.at("replyID").get<std::string>(), c.at("userID").get<std::string>(),
                          c.at("fromUserName").get<std::string>(), c.at("toUserName").get<std::string>(),
                          c.at("headPhoto").get<std::string>(), c.at("content").get<std::string>(),
                          DemoServerState::readSavedNumber(c.at("addTime"), 0, "a comment's time"), false});
    }
    status.likes = std::move(likes);
    status.comments = std::move(comments);
  }
  statuses_ = std::move(statuses);
  unread_ = std::move(unread);
  nextID_ = nextID;
}
