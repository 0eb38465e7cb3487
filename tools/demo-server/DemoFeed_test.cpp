#include "tools/demo-server/DemoFeed.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <iterator>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Date.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoData.h"

namespace {

// The seeded sign-in of the parent whose user id is kFeedParentID. The data's new replies are
// hers, so her unread count is 3 while other parents have 0.
constexpr const char* kFeedToken = "demo-7f3a9c2e41b84d6f";  // 李静's seeded sign-in
constexpr const char* kFeedParentID = "100284";

// The demo class page over the demo parents, answered under a fixed base address.
class DemoFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the feed is built, because the feed takes its times from the clock when it is
    // seeded. Later reads of Date::now() then give the same "now", so minutesAgo can be compared
    // exactly.
    fnd::useManualClock();
    DemoData data(DemoData::defaultFolder());
    accounts = std::make_unique<DemoAccounts>(data.at("account"), nullptr);
    // Every path is answered under this fixed base, so the addresses expected below are plain
    // strings that do not depend on a port.
    feed = std::make_unique<DemoFeed>(data.at("feed"), *accounts, [] { return std::string("http://demo"); });
  }

  // EXPECT rather than ASSERT: a refused reply reports its body and the test goes on with whatever
  // the envelope's "data" holds.
  static fnd::Json dataOf(const DemoReply& reply) {
    fnd::Json envelope = fnd::Json::parse(reply.body);
    EXPECT_EQ(envelope["code"], 99999) << reply.body;
    return envelope["data"];
  }
  static int codeOf(const DemoReply& reply) { return fnd::Json::parse(reply.body)["code"]; }

  std::unique_ptr<DemoAccounts> accounts;
  std::unique_ptr<DemoFeed> feed;
};

// The cursor is the id of the last status already shown and is exclusive: "5051" starts the next
// page at 5050, and "5010" leaves the last nine statuses with hasMore false.
TEST_F(DemoFeedTest, TheFirstPageStartsWithTheRelayRaceAndPagesByTheLastId) {
  fnd::Json first = dataOf(feed->list(kFeedToken, "0"));
  ASSERT_EQ(first["list"].size(), 10u);
  EXPECT_EQ(first["hasMore"], true);
  EXPECT_EQ(first["unreadCount"], 3);
  const fnd::Json& newest = first["list"][0];
  EXPECT_EQ(newest["fragmentID"], "5060");
  EXPECT_EQ(newest["authorUserName"], "王老师");
  EXPECT_EQ(newest["content"], "今天的数学课上，同学们分组完成了口算接力赛，表现非常棒！");
  EXPECT_EQ(newest["picture"], "http://demo/resources/feed/5060-750x500.jpg");
  EXPECT_EQ(newest["authorHeadPhoto"], "http://demo/resources/avatars/9001.png");
  EXPECT_EQ(newest["prizeNum"], 5);
  EXPECT_EQ(newest["isLike"], false);
  for (const auto& status : first["list"]) {
    EXPECT_NE(status["prizeNum"], 6) << status["fragmentID"];
    // The list carries at most three comments per status; detail gives all of them.
    EXPECT_LE(status["comments"].size(), 3u);
  }

  fnd::Json second = dataOf(feed->list(kFeedToken, "5051"));
  EXPECT_EQ(second["list"][0]["fragmentID"], "5050");
  fnd::Json last = dataOf(feed->list(kFeedToken, "5010"));
  EXPECT_EQ(last["list"].size(), 9u);
  EXPECT_EQ(last["hasMore"], false);
  // An unknown token is refused with 20003, a code that is not one of the feed's own refusals.
  EXPECT_EQ(codeOf(feed->list("no-such-token", "0")), 20003);
}

TEST_F(DemoFeedTest, ALargeFeedHoldsTheMadeStatusesWithPicturesOfFourSizesInTurn) {
  DemoData data(DemoData::defaultFolder());
  // With 1000 made statuses, ids count down from 100000 + 1000 = 101000. The picture sizes go by
  // position: 101000 is 750x500, 100999 is 1080x1440, 100998 is 2000x3000 and 100997 is 300x900.
  DemoFeed large(DemoFeed::withLargeFeed(data.at("feed"), 1000), *accounts, [] { return std::string("http://demo"); });
  fnd::Json first = dataOf(large.list(kFeedToken, "0"));
  ASSERT_EQ(first["list"].size(), 10u);
  const char* pictures[] = {"http://demo/resources/feed/101000-750x500.jpg",
                            "http://demo/resources/feed/100999-1080x1440.png",
                            "http://demo/resources/feed/100998-2000x3000.jpg",
                            "http://demo/resources/feed/100997-300x900.jpg"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(first["list"][i]["picture"], pictures[i]);
  EXPECT_EQ(first["list"][2]["picture_width"], 2000);
  EXPECT_EQ(first["list"][2]["picture_height"], 3000);
  EXPECT_NE(first["list"][0]["content"], first["list"][5]["content"]);
  // Only the statuses are replaced; the seed's notices and unread counts stay.
  EXPECT_EQ(first["unreadCount"], 3);  // the data's notices stay
  // After cursor 100010, ids 100009 down to 100001 remain: nine statuses, the last being 100001.
  fnd::Json last = dataOf(large.list(kFeedToken, "100010"));
  ASSERT_EQ(last["list"].size(), 9u);
  EXPECT_EQ(last["list"][8]["fragmentID"], "100001");
  EXPECT_EQ(last["hasMore"], false);
  auto picture = large.picture("/resources/feed/100998-2000x3000.jpg");
  // Decoding the drawn bytes shows that the picture really has the size its path names, not just
  // the name.
  auto image = gfx::Image::decode(picture.body);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 2000);
  EXPECT_EQ(image->pixelHeight(), 3000);
}

TEST_F(DemoFeedTest, ALikeIsHeldPerParentAndCountedOnce) {
  // The seed gives 5060 five likes, so the first like makes 6.
  EXPECT_EQ(dataOf(feed->modifyLike(kFeedToken, {{"fragment_id", "5060"}, {"status", 1}})),
            (fnd::Json{{"isLike", true}, {"prizeNum", 6}}));
  // A second like with status 1 from the same parent is not counted again, so the count stays 6.
  feed->modifyLike(kFeedToken, {{"fragment_id", "5060"}, {"status", 1}});
  EXPECT_TRUE(feed->isLikedBy("5060", kFeedParentID));
  EXPECT_EQ(feed->likeCount("5060"), 6);
  fnd::Json newest = dataOf(feed->list(kFeedToken, "0"))["list"][0];
  EXPECT_EQ(newest["isLike"], true);
  EXPECT_EQ(newest["prizeNum"], 6);
  // The new like comes first, and isAuthor marks the item as the requesting parent's own.
  fnd::Json likes = dataOf(feed->likeList(kFeedToken, "5060", "0"))["list"];
  EXPECT_EQ(likes[0]["userName"], "李静");
  EXPECT_EQ(likes[0]["isAuthor"], true);

  // Status 0 takes the like back: 6 becomes 5.
  feed->modifyLike(kFeedToken, {{"fragment_id", "5060"}, {"status", 0}});
  EXPECT_EQ(feed->likeCount("5060"), 5);
  // An id no status has is refused with kUnknownStatus (20201).
  EXPECT_EQ(codeOf(feed->modifyLike(kFeedToken, {{"fragment_id", "1"}, {"status", 1}})), 20201);
}

TEST_F(DemoFeedTest, CommentsAreWrittenAnsweredAndDeletedByTheirWriterOnly) {
  fnd::Json before = dataOf(feed->detail(kFeedToken, "5060"));
  ASSERT_EQ(before["comments"].size(), 2u);
  const std::string answered = before["comments"][0]["replyID"];
  const std::string answeredName = before["comments"][0]["fromUserName"];

  // The reply answers the newest comment, so its toUserName is that comment's fromUserName.
  fnd::Json mine = dataOf(feed->createComment(
      kFeedToken, {{"fragment_id", "5060"}, {"reply_id", answered}, {"message", "谢谢老师"}}));
  EXPECT_EQ(mine["isAuthor"], true);
  EXPECT_EQ(mine["fromUserName"], "李静");
  EXPECT_EQ(mine["toUserName"], answeredName);
  EXPECT_EQ(mine["content"], "谢谢老师");

  fnd::Json after = dataOf(feed->detail(kFeedToken, "5060"));
  EXPECT_EQ(after["commentNum"], 3);
  // Comments are newest first, so the new one leads, and commentNum counts all three.
  EXPECT_EQ(after["comments"][0]["replyID"], mine["replyID"]);

  // The answered comment belongs to someone else, so deleting it is refused; only the writer's own
  // comment can be deleted.
  EXPECT_EQ(codeOf(feed->deleteComment(kFeedToken, {{"reply_id", answered}})), DemoFeed::kNotYours);
  dataOf(feed->deleteComment(kFeedToken, {{"reply_id", mine["replyID"]}}));
  EXPECT_EQ(dataOf(feed->detail(kFeedToken, "5060"))["commentNum"], 2);
  EXPECT_EQ(codeOf(feed->createComment(kFeedToken, {{"fragment_id", "5060"}, {"reply_id", "0"}, {"message", ""}})),
            DemoFeed::kEmptyMessage);
  // Statuses are the teachers', so a parent's delete is refused with kNotYours, the same code as
  // for another's comment.
  EXPECT_EQ(codeOf(feed->deleteStatus(kFeedToken, {{"fragment_id", "5060"}})), DemoFeed::kNotYours);
}

TEST_F(DemoFeedTest, LongListsComeInPagesAndAModeratedCommentIsRefused) {
  struct Case {
    const char* what;
    // Each cursor is the id of the previous page's last item. For example, 5050's 25 comments come
    // as 10, 10 and 5, and 5056's 14 likes as 10 and 4.
    std::vector<std::string> cursors;  // each page's request, the last one's reply ending the list
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"comments of 5050", {"0", "80031", "80207"}, {10, 10, 5}},
      {"likes of 5056", {"0", "60101"}, {10, 4}},
  };
  for (const Case& c : cases) {
    const bool comments = std::string(c.what).starts_with("comments");
    for (std::size_t i = 0; i < c.cursors.size(); ++i) {
      fnd::Json page = comments ? dataOf(feed->commentList(kFeedToken, "5050", c.cursors[i]))
                                : dataOf(feed->likeList(kFeedToken, "5056", c.cursors[i]));
      EXPECT_EQ(page["list"].size(), c.sizes[i]) << c.what << " " << i;
      // hasMore is true on every page except the last.
      EXPECT_EQ(page["hasMore"], i + 1 < c.cursors.size()) << c.what << " " << i;
    }
  }

  // The message holds the moderated word, so the reply carries only the code and a message, with
  // no data.
  DemoReply refused =
      feed->createComment(kFeedToken, {{"fragment_id", "5060"}, {"reply_id", "0"}, {"message", "这是敏感词吗"}});
  EXPECT_EQ(fnd::Json::parse(refused.body),
            (fnd::Json{{"code", DemoFeed::kSensitiveMessage}, {"msg", "评论包含敏感词"}}));
  // The refused comment was never added: the count stays at the seed's 2.
  EXPECT_EQ(dataOf(feed->detail(kFeedToken, "5060"))["commentNum"], 2);
}

TEST_F(DemoFeedTest, ReadingTheNewRepliesClearsTheUnreadCount) {
  // The manual clock keeps this equal to the feed's "now", so each addTime is exact: 12 minutes
  // ago gives now - 720.
  const long long now = static_cast<long long>(fnd::Date::now().secondsSince1970);
  fnd::Json notices = dataOf(feed->noticeList(kFeedToken))["list"];
  struct Entry {
    int type;
    const char* fragmentID;
    const char* fromUserName;
    // A notice that answers no one leaves toUserName out; value() reads the missing key as "".
    const char* toUserName;  // "" for none
    const char* fragmentPicture;
    long long minutesAgo;
  } entries[] = {
      {2, "5056", "赵敏", "刘芳", "http://demo/resources/feed/5056-300x900.jpg", 1},
      {1, "5060", "陈晓燕", "", "http://demo/resources/feed/5060-750x500.jpg", 12},
      {2, "5058", "王老师", "李静", "", 40},
      {1, "5057", "刘芳", "", "http://demo/resources/feed/5057-2000x3000.jpg", 90},
      {2, "5055", "赵敏", "李静", "", 180},
      {2, "5052", "林娜", "", "", 2316},
      {1, "5051", "周强", "", "http://demo/resources/feed/5051-1080x1440.png", 2878},
  };
  // Notices come in the seed's order, newest first, and each must match its entry.
  ASSERT_EQ(notices.size(), std::size(entries));
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    const fnd::Json& n = notices[i];
    EXPECT_EQ(n["type"], e.type) << i;
    EXPECT_EQ(n["fragmentID"], e.fragmentID) << i;
    EXPECT_EQ(n["fromUserName"], e.fromUserName) << i;
    EXPECT_EQ(n.value("toUserName", std::string()), e.toUserName) << i;
    EXPECT_EQ(n["fragmentPicture"], e.fragmentPicture) << i;
    EXPECT_EQ(n["addTime"], now - e.minutesAgo * 60) << i;
    // The parent's own user id is kept out of each notice.
    EXPECT_FALSE(n.contains("userID")) << i;
  }
  EXPECT_EQ(notices[3]["headPhoto"], "http://demo/resources/avatars/100301.png");
  EXPECT_EQ(notices[0]["replyContent"], "我们家也讲了，孩子说小蝌蚪的妈妈是青蛙。");
  EXPECT_EQ(notices[2]["fragmentContent"], "通知：下周一开始实行新的作息时间，早上7:50前到校。");
  // The reply the newest entry announces is on its status.
  fnd::Json answered = dataOf(feed->detail(kFeedToken, "5056"));
  // 5056 has 13 comments, and its newest one is the reply that the first notice announces.
  EXPECT_EQ(answered["commentNum"], 13);
  EXPECT_EQ(answered["comments"][0]["toUserName"], "刘芳");
  // Reading the notices cleared the unread count that the feed list reports.
  EXPECT_EQ(dataOf(feed->list(kFeedToken, "0"))["unreadCount"], 0);
}

// The data's new replies are 李静's: the other parents have none, and nothing unread.
TEST_F(DemoFeedTest, EachParentIsGivenHerOwnNewReplies) {
  struct Case {
    const char* name;
    const char* mobile;
    std::size_t notices;
    int unread;
  } cases[] = {
      {"李静", "13812345678", 7, 3},
      {"张伟", "13712345678", 0, 0},
      {"陈晓燕", "13612345678", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each parent signs in by mobile number to get a token of her own.
    const fnd::Json user = dataOf(accounts->login({{"mobile", c.mobile}, {"password", "quillor123"}}));
    const std::string token = user["token"];
    EXPECT_EQ(dataOf(feed->list(token, "0"))["unreadCount"], c.unread);
    EXPECT_EQ(dataOf(feed->noticeList(token))["list"].size(), c.notices);
    // After the notice list, the count is 0 for every parent, including one who had none unread.
    EXPECT_EQ(dataOf(feed->list(token, "0"))["unreadCount"], 0);
  }
}

// A data folder of an older shape, or with a count no server could give, stops the server with
// the file and the key to mend, never with the JSON library's words or a conversion whose
// result is undefined.
TEST_F(DemoFeedTest, ASeedOfAnotherShapeIsRefusedByItsKey) {
  // Each case replaces one seed key and expects a std::runtime_error naming the file and key. For
  // example, 2^63 is one above the largest long long, 1e19 is a float beyond it, and 2.5 is no
  // whole number.
  struct Case {
    const char* name;
    const char* key;
    const char* value;
    const char* message;
  } cases[] = {
      {"notices as one list", "notices", R"([{"type":2,"content":"好"}])",
       R"(feed.json: "notices" is not a map by parent's user id)"},
      {"a parent's notices not a list", "notices", R"({"100284":{"type":2}})",
       R"(feed.json: "notices" of 100284 is not a list)"},
      {"a notice that is text", "notices", R"({"100284":["好"]})", "feed.json: a notice of 100284 is not an object"},
      {"one count for every parent", "unreadCount", "3",
       R"(feed.json: "unreadCount" is not a map by parent's user id)"},
      {"a count of 2^63", "unreadCount", R"({"100284":9223372036854775808})",
       R"(feed.json: "unreadCount" of 100284 out of range)"},
      {"a count of 1e19", "unreadCount", R"({"100284":1e19})", R"(feed.json: "unreadCount" of 100284 out of range)"},
      {"a negative count", "unreadCount", R"({"100284":-1})", R"(feed.json: "unreadCount" of 100284 out of range)"},
      {"a count in text", "unreadCount", R"({"100284":"3"})", R"(feed.json: "unreadCount" of 100284 out of range)"},
      {"a notice's minutes in text", "notices", R"({"100284":[{"type":2,"minutesAgo":"x"}]})",
       R"(feed.json: "minutesAgo" of a notice of 100284 out of range)"},
      {"a notice's minutes beyond any time", "notices", R"({"100284":[{"type":2,"minutesAgo":1e300}]})",
       R"(feed.json: "minutesAgo" of a notice of 100284 out of range)"},
      {"a status's minutes as a list", "statuses", R"([{"fragmentID":"5060","minutesAgo":[25]}])",
       R"(feed.json: "minutesAgo" of status 5060 out of range)"},
      {"a comment's minutes as a fraction", "statuses",
       R"([{"fragmentID":5060,"comments":[{"replyID":"1","minutesAgo":2.5}]}])",
       R"(feed.json: "minutesAgo" of a comment of status 5060 out of range)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fnd::Json seed = DemoData(DemoData::defaultFolder()).at("feed");
    seed[c.key] = fnd::Json::parse(c.value);
    // If the constructor takes the seed, ADD_FAILURE reports it. A seed that throws something
    // other than std::runtime_error ends the test with an uncaught exception.
    try {
      DemoFeed refused(seed, *accounts, [] { return std::string("http://demo"); });
      ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The extension picks both the format and the content type; the decoded size must match the path's
// WxH.
TEST_F(DemoFeedTest, PicturesAreDrawnInTheirFormatAndSize) {
  struct Case {
    const char* path;
    const char* type;
    int width, height;
  } cases[] = {
      {"/resources/feed/5060-750x500.jpg", "image/jpeg", 750, 500},
      {"/resources/feed/5059-1080x1440.png", "image/png", 1080, 1440},
      {"/resources/feed/5054-40x30.webp", "image/webp", 40, 30},
  };
  for (const Case& c : cases) {
    DemoResource picture = feed->picture(c.path);
    ASSERT_EQ(picture.status, 200) << c.path;
    EXPECT_EQ(picture.contentType, c.type);
    auto image = gfx::Image::decode(picture.body);
    ASSERT_TRUE(image) << c.path;
    EXPECT_EQ(image->pixelWidth(), c.width);
    EXPECT_EQ(image->pixelHeight(), c.height);
  }
  // Each path must give 404: a parent-directory step, a zero or oversized width, a missing id,
  // gif, a double extension, a missing height or extension, id and size in swapped order, and an
  // id beyond any integer.
  const char* refused[] = {
      "/resources/feed/../x.png",
      "/resources/feed/1-0x10.png",
      "/resources/feed/1-4001x10.png",
      "/resources/feed/1-10000x10.png",
      "/resources/feed/-10x10.png",
      "/resources/feed/1-10x10.gif",
      "/resources/feed/1-10x10.png.jpg",
      "/resources/feed/1-10x.png",
      "/resources/feed/1-10x10",
      "/resources/feed/1x10-10.png",
      // An id beyond any int once failed the request with an exception.
      "/resources/feed/99999999999999999999-10x10.png",
  };
  for (const char* path : refused) EXPECT_EQ(feed->picture(path).status, 404) << path;
}

}  // namespace
