#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Json.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoReply.h"
#include "tools/demo-server/DemoResource.h"

// The class page of 王小雨's class as the feed paths change it: the teachers' statuses with
// their likes and comments, and each parent's new replies with their unread count. Every
// operation takes the request's token and parameters and answers the reply. State is
// locked: the server's threads call in at once. Times are taken from the process clock when
// the page is seeded, so "10 minutes ago" stays that on a manual clock.
class DemoFeed {
 public:
  static constexpr int kPageSize = 10;
  static constexpr const char* kPicturesPath = "/resources/feed/";
  // Two pictures of the first page misbehave, so loading and failure can be seen: one comes
  // only after kSlowPictureDelay, the other fails with HTTP 500 (faults on their paths).
  static constexpr const char* kSlowPicture = "/resources/feed/5053-750x500.jpg";
  static constexpr fnd::Seconds kSlowPictureDelay{5};
  static constexpr const char* kFailingPicture = "/resources/feed/5051-1080x1440.png";
  // Refusals of the feed paths.
  static constexpr int kUnknownStatus = 20201;
  static constexpr int kUnknownComment = 20202;
  static constexpr int kNotYours = 20203;
  static constexpr int kEmptyMessage = 20204;
  static constexpr int kSensitiveMessage = 20205;

  // `seed` is the demo data "feed": {"statuses", "notices", "unreadCount"}, the last two by
  // the parent's user id (a parent not named has no new replies); null gives an empty page.
  // Addresses that are paths are answered under `baseURL()`. Throws std::runtime_error naming
  // the key when "notices" or "unreadCount" has another shape, or a count is no whole number
  // from 0 (the server's data is then of no use).
  DemoFeed(const fnd::Json& seed, DemoAccounts& accounts, std::function<std::string()> baseURL);

  // `seed` with its statuses replaced by `count` made ones, for benchmarks and tests of a
  // long feed: unique texts, a few likes and comments, and pictures that take turns at
  // 750×500 (JPEG), 1080×1440 (PNG), 2000×3000 (JPEG) and 300×900 (JPEG), as teachers'
  // phone photos are. Ids count down from 100000 + count, newest first.
  static fnd::Json withLargeFeed(fnd::Json seed, int count);

  // "/parent/fragment/get-list" {"min_id"}: {"list", "hasMore", "unreadCount"}, newest first.
  DemoReply list(const std::string& token, const std::string& minID) const;
  // "/parent/fragment/get-fragment-detail" {"fragment_id"}: the status with all its comments.
  DemoReply detail(const std::string& token, const std::string& fragmentID) const;
  // "/parent/fragment/modify-like" {"fragment_id", "status"}: {"isLike", "prizeNum"}.
  DemoReply modifyLike(const std::string& token, const fnd::Json& body);
  // "/parent/fragment/get-like-list" {"fragment_id", "min_id"}: {"list", "hasMore"}.
  DemoReply likeList(const std::string& token, const std::string& fragmentID,
                     const std::string& minID) const;
  // "/parent/fragment/get-comment-list" {"fragment_id", "min_id"}: {"list", "hasMore"}.
  DemoReply commentList(const std::string& token, const std::string& fragmentID,
                        const std::string& minID) const;
  // "/parent/fragment/create-comment" {"fragment_id", "reply_id", "message"}: the new comment.
  // A message containing "敏感词" is refused, as a moderating server would.
  DemoReply createComment(const std::string& token, const fnd::Json& body);
  // "/parent/fragment/del-comment" {"reply_id"}: only the parent's own comments.
  DemoReply deleteComment(const std::string& token, const fnd::Json& body);
  // "/parent/fragment/del-fragment" {"fragment_id"}: statuses are the teachers'; a parent's
  // request is refused.
  DemoReply deleteStatus(const std::string& token, const fnd::Json& body);
  // "/parent/fragment/get-notice-list": {"list"}, the parent's own new replies; her unread
  // count drops to 0.
  DemoReply noticeList(const std::string& token);

  // A feed picture by its path "/resources/feed/ID-WxH.EXT" (jpg, png or webp), drawn by the
  // server and kept once drawn.
  DemoResource picture(const std::string& path);

  // Whether the parent with `userID` likes the status (for tests).
  bool isLikedBy(const std::string& fragmentID, const std::string& userID) const;
  int likeCount(const std::string& fragmentID) const;

  // What parents changed and a later server goes on with: each status's likes and comments
  // (a seeded comment by its id only, so it keeps its age relative to now), the unread
  // counts and the next id.
  fnd::Json state() const;
  // Takes over a state(): statuses it does not name keep their seed, seeded comments it names
  // that the seed no longer has are dropped. Throws a JSON error or std::runtime_error when
  // it is not a state(), leaving this unchanged.
  void restore(const fnd::Json& state);
  // Called, under this object's lock, after each change state() would show.
  void setChangeListener(std::function<void()> listener);

 private:
  struct Like {
    std::string praiseID, userID, userName, headPhoto;
  };
  struct Comment {
    std::string replyID, userID, fromUserName, toUserName, headPhoto, content;
    long long addTime = 0;
    bool seeded = false;  // from the demo data, which the state names by id only
  };
  struct Status {
    fnd::Json fields;  // the status's own keys, without likes and comments
    std::vector<Like> likes;
    std::vector<Comment> comments;  // newest first
    // The demo data's, which a state names by id: one deleted since is still found.
    std::vector<Comment> seededComments;
  };

  // All need `mutex_` held.
  const Status* statusLocked(const std::string& fragmentID) const;
  Status* statusLocked(const std::string& fragmentID);
  fnd::Json statusJsonLocked(const Status& status, const std::string& userID,
                             std::size_t comments) const;
  fnd::Json commentJsonLocked(const Comment& comment, const std::string& fragmentID,
                              const std::string& userID) const;
  std::string addressOf(const std::string& path) const;
  // The inverse: an address under the server's own base as a path, so what is kept does not
  // depend on the port this server listens on.
  std::string pathOf(const std::string& address) const;
  // A page of a status's likes or comments after the one whose `id` is `minID`.
  template <class Item>
  DemoReply pageOfStatus(const std::string& token, const std::string& fragmentID,
                         const std::string& minID, std::vector<Item> Status::*items,
                         std::string Item::*id,
                         const std::function<fnd::Json(const Item&, const std::string& userID)>& json) const;

  DemoAccounts& accounts_;
  const std::function<std::string()> baseURL_;
  mutable std::mutex mutex_;
  std::vector<Status> statuses_;  // newest first
  std::map<std::string, fnd::Json> notices_;      // by parent's user id
  std::map<std::string, long long> seedUnread_;  // by parent's user id
  std::map<std::string, long long> unread_;  // by parent's user id, once changed
  std::map<std::string, std::string> pictures_;  // drawn bytes by path
  long long nextID_ = 900001;
  std::function<void()> changeListener_;
};
