/*
 * Checks that the feed models map loose server JSON: ids given as numbers come back as strings,
 * flags accept true, 1 or "1", missing keys fall back to empty or zero, and some keys are read
 * under other names or ignored. Each table-driven case tags its failure with a name or the JSON
 * dump, so the failing row is identified.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "features/feed/QLCommentModel.h"
#include "features/feed/QLFeedStatusModel.h"
#include "features/feed/QLNewMessageModel.h"
#include "features/feed/QLPraiseModel.h"

namespace {

TEST(QLFeedModelsTest, AStatusMapsLooseIdsFlagsAndItsComments) {
  struct Case {
    const char* name;
    fnd::Json json;
    std::string fragmentID;
    bool isLike;
    std::size_t comments;
  } cases[] = {
      {"id as number, like true", {{"fragmentID", 5060}, {"isLike", true}, {"comments", fnd::Json::array({{{"replyID", 7}}})}}, "5060", true, 1},
      {"like 1", {{"fragmentID", "5059"}, {"isLike", 1}}, "5059", true, 0},
      {"like \"1\"", {{"fragmentID", "5058"}, {"isLike", "1"}, {"comments", fnd::Json::array()}}, "5058", true, 0},
      {"like 0", {{"fragmentID", "5057"}, {"isLike", 0}}, "5057", false, 0},
      {"nothing", fnd::Json::object(), "", false, 0},
  };
  // Every row, including the empty object, must still produce a model. picWidth and prizeNum are
  // never set here, so they must stay at zero.
  for (const Case& c : cases) {
    auto status = QLBaseModel::modelWithJson<QLFeedStatusModel>(c.json);
    ASSERT_TRUE(status) << c.name;
    EXPECT_EQ(status->fragmentID(), c.fragmentID) << c.name;
    EXPECT_EQ(status->isLike(), c.isLike) << c.name;
    EXPECT_EQ(status->comments().size(), c.comments) << c.name;
    EXPECT_EQ(status->picWidth(), 0.0) << c.name;
    EXPECT_EQ(status->prizeNum(), 0) << c.name;
  }
}

TEST(QLFeedModelsTest, TheListShowsThePictureNeverTheServersThumbnail) {
  auto withPicture = QLBaseModel::modelWithJson<QLFeedStatusModel>(
      {{"picture", "http://demo/p.jpg"}, {"picture_width", 750}, {"picture_height", "500"}});
  EXPECT_EQ(withPicture->thumbnailPic(), "http://demo/p.jpg");
  EXPECT_EQ(withPicture->picWidth(), 750.0);
  EXPECT_EQ(withPicture->picHeight(), 500.0);
  auto thumbnailOnly = QLBaseModel::modelWithJson<QLFeedStatusModel>({{"thumbnailPic", "http://demo/t.jpg"}});
  // The server's thumbnailPic key is ignored. Only "picture" fills thumbnailPic, so this model
  // reads back empty.
  EXPECT_EQ(thumbnailOnly->thumbnailPic(), "");
}

TEST(QLFeedModelsTest, CommentsPraisesAndNewRepliesMapTheirKeys) {
  auto comment = QLBaseModel::modelWithJson<QLCommentModel>(
      {{"replyID", 80012}, {"fromUserName", "刘芳"}, {"isAuthor", "1"}, {"addTime", 1767225000}});
  EXPECT_EQ(comment->replyID(), "80012");
  EXPECT_EQ(comment->toUserName(), "");
  EXPECT_TRUE(comment->isAuthor());
  EXPECT_EQ(comment->addTime(), 1767225000);

  struct Case {
    fnd::Json json;
    std::string praiseID;
  } praises[] = {
      {{{"praiseID", "60001"}}, "60001"},
      {{{"prizeId", 60002}}, "60002"},
      {{{"praiseID", "60003"}, {"prizeId", "1"}}, "60003"},
      {{{"userName", "赵敏"}}, ""},
  };
  for (const Case& c : praises) {
    // praiseID is read from either praiseID or prizeId. When both are present, as in the third
    // row, praiseID wins, giving 60003 rather than 1.
    EXPECT_EQ(QLBaseModel::modelWithJson<QLPraiseModel>(c.json)->praiseID(), c.praiseID) << c.json.dump();
  }

  // Only type 1 counts as a praise. Type 2 and the string "7" both map to non-praise entries, and
  // none of the three is dropped from the array.
  auto entries = QLBaseModel::arrayOfModelsFromDictionaries<QLNewMessageModel>(
      fnd::Json::array({{{"type", 1}}, {{"type", 2}, {"replyContent", "好的"}}, {{"type", "7"}}}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0]->isPraise());
  EXPECT_FALSE(entries[1]->isPraise());
  EXPECT_EQ(entries[1]->replyContent(), "好的");
  EXPECT_FALSE(entries[2]->isPraise());
}

}  // namespace
