/*
 * Tests the mapper end to end through three models. Comment has two properties, one under a
 * renamed key. Status has one property of each supported kind, with several keys renamed. Checked
 * adds a transform hook. The tests build models with modelFromJson and modelsFromJson, then check
 * mapping by key, loose conversion, refusal of non-objects, toJson output, copying, archive round
 * trips and the description text. Each table is a function-local static, so it is built once, on
 * first use.
 */
#include "modelmapper/Model.h"

#include <gtest/gtest.h>

#include "modelmapper/ModelTable.h"

namespace modelmapper {
namespace {

using fnd::Json;

struct Comment : Model {
  std::optional<std::string> text;
  std::optional<std::int64_t> id;

  static const ModelClass& classInfo() {
    // "id" is read from the key "commentId", so a JSON key "id" is ignored; "text" keeps its name
    // as its key.
    static const ModelClass table = ModelTable<Comment>("Comment")
                                        .property("text", &Comment::text)
                                        .property("id", &Comment::id, "commentId")
                                        .build();
    return table;
  }
  const ModelClass& modelClass() const override { return classInfo(); }
};

struct Status : Model {
  std::optional<std::string> title;
  std::optional<std::int64_t> count;
  std::optional<bool> liked;
  std::optional<double> rate;
  std::optional<Json> extra;
  std::optional<std::vector<std::shared_ptr<Comment>>> comments;
  std::optional<std::vector<std::string>> pictures;
  // A bare shared_ptr rather than an optional: null is what marks the nested model as having no
  // value.
  std::shared_ptr<Comment> top;

  static const ModelClass& classInfo() {
    // Several keys differ from their names, so the key order ("commentList", "count", "extra",
    // "isLiked", "name", …) is not the declaration order, which the sorted walk over byKey_ must
    // follow.
    static const ModelClass table = ModelTable<Status>("Status")
                                        .property("title", &Status::title, "name")
                                        .property("count", &Status::count)
                                        .property("liked", &Status::liked, "isLiked")
                                        .property("rate", &Status::rate)
                                        .property("extra", &Status::extra)
                                        .property("comments", &Status::comments, "commentList")
                                        .property("pictures", &Status::pictures)
                                        .property("top", &Status::top)
                                        .build();
    return table;
  }
  const ModelClass& modelClass() const override { return classInfo(); }
};

// Refuses records without a title, and counts the comments after mapping.
struct Checked : Model {
  std::optional<std::string> title;
  std::optional<std::int64_t> commentCount;

  static const ModelClass& classInfo() {
    static const ModelClass table =
        ModelTable<Checked>("Checked")
            .property("title", &Checked::title)
            .transform([](Checked& m, const Json& dict) {
              // Returning false makes modelFromJson give nullptr, so an object without a usable
              // "title" yields no model.
              if (!m.title) return false;
              // For [1, 2] size() is 2; an absent key counts as 0.
              m.commentCount = dict.contains("comments") ? dict["comments"].size() : 0;
              return true;
            })
            .build();
    return table;
  }
  const ModelClass& modelClass() const override { return classInfo(); }
};

TEST(ModelTest, MapsDeclaredKeysOnly) {
  auto s = modelFromJson<Status>(Json::parse(R"({
    "name": "hi", "count": 3, "isLiked": true, "rate": 0.5, "extra": {"a": [1]},
    "commentList": [{"text": "c1", "commentId": 7}, 5, {"text": "c2"}],
    "pictures": ["a.png", 3, null], "top": {"text": "t"}, "title": "unmapped key"})"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->title, "hi");
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->liked, true);
  EXPECT_EQ(s->rate, 0.5);
  EXPECT_EQ(s->extra, Json::parse(R"({"a": [1]})"));
  ASSERT_TRUE(s->comments);
  // The element 5 is not an object, so the nested codec gives nullopt and the vector codec leaves
  // it out.
  ASSERT_EQ(s->comments->size(), 2u);  // the number is skipped
  EXPECT_EQ((*s->comments)[0]->id, 7);
  EXPECT_EQ((*s->comments)[1]->text, "c2");
  EXPECT_FALSE((*s->comments)[1]->id);
  // The number 3 becomes "3" through toText, while null has no text and is dropped.
  EXPECT_EQ(s->pictures, (std::vector<std::string>{"a.png", "3"}));
  ASSERT_TRUE(s->top);
  EXPECT_EQ(s->top->text, "t");
}

// Keys are found whether the object holds little besides them or much, and whatever sorts
// around them.
TEST(ModelTest, FindsDeclaredKeysAmongAnyOthers) {
  struct Case {
    const char* json;
    std::optional<std::string> text;
    std::optional<std::int64_t> id;
  };
  // Comment declares two properties, so objects of at most four keys take the sorted walk and
  // larger ones a lookup per property. Both kinds hold near misses: a capital letter, which sorts
  // before every lower-case key, a trailing space or letter, a missing last letter, and a prefix.
  // In the four-key case, "tExt" sorts before "text" and "text " after it, so the walk passes both
  // without a match.
  const Case cases[] = {
      {R"({"commentId": 1, "text": "a"})", "a", 1},
      {R"({"A": 0, "text": "a", "zz": 1})", "a", std::nullopt},
      {R"({"Text": "no", "commentId": 2, "commentIdx": 3, "tex": 4, "texts": 5})", std::nullopt, 2},
      {R"({"commentI": 1, "text ": "b", "tExt": "c", "textt": "d"})", std::nullopt, std::nullopt},
      {R"({})", std::nullopt, std::nullopt},
      {R"({"a": 1, "b": 2, "c": 3, "commentId": 4, "d": 5, "e": 6, "f": 7, "text": "g",
           "u": 8, "v": 9, "w": 10, "x": 11})", "g", 4},
      {R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "zcommentId": 7, "ztext": "t"})",
       std::nullopt, std::nullopt},
      {R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "text": "last"})", "last", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto comment = modelFromJson<Comment>(Json::parse(c.json));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->text, c.text);
    EXPECT_EQ(comment->id, c.id);
  }
}

TEST(ModelTest, AbsentNullAndUnconvertibleValuesStayWithoutValue) {
  // null has no text, "many" is no number, and {} is neither number, flag nor string, so each
  // write fails and leaves its member empty.
  auto s = modelFromJson<Status>(Json::parse(R"({"name": null, "count": "many", "isLiked": {}})"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->hasValue("title"));
  EXPECT_FALSE(s->hasValue("count"));
  EXPECT_FALSE(s->hasValue("liked"));
  EXPECT_FALSE(s->hasValue("rate"));
  // An undeclared name answers false rather than failing.
  EXPECT_FALSE(s->hasValue("unknown"));
}

TEST(ModelTest, ConvertsLooseValues) {
  struct Case {
    const char* json;
    std::optional<std::string> title;
    std::optional<std::int64_t> count;
    std::optional<bool> liked;
    std::optional<double> rate;
  };
  // Traced cases: count 7.9 truncates to 7. " -3 " is trimmed to -3. "12abc" fails, since the
  // whole text must be the number. "nO " is neither a word nor a number. 9223372036854775807 is
  // the largest count kept, while 10000000000000000000 arrives unsigned above it and is refused.
  // The title keeps every digit of an unsigned or negative integer, because those take the integer
  // branches of toText.
  const Case cases[] = {
      {R"({"name": 12, "count": "42", "isLiked": 1, "rate": "2.5"})", "12", 42, true, 2.5},
      {R"({"name": 1.5, "count": 7.9, "isLiked": "0", "rate": 3})", "1.5", 7, false, 3.0},
      {R"({"name": true, "count": " -3 ", "isLiked": "yes", "rate": false})", "1", -3, true, 0.0},
      {R"({"name": 3.0, "count": "12abc", "isLiked": "maybe", "rate": "x"})", "3", std::nullopt,
       std::nullopt, std::nullopt},
      {R"({"name": -70, "isLiked": "TRUE", "rate": "No"})", "-70", std::nullopt, true, 0.0},
      {R"({"name": 18446744073709551615, "isLiked": "False"})", "18446744073709551615",
       std::nullopt, false, std::nullopt},
      {R"({"name": -9223372036854775808, "isLiked": "yES"})", "-9223372036854775808",
       std::nullopt, true, std::nullopt},
      {R"({"name": 0, "isLiked": "nO ", "rate": "true"})", "0", std::nullopt, std::nullopt, 1.0},
      // Counts beyond the integer range are no count, whether written as 1e19 or as digits.
      {R"({"count": 1e19})", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"count": 10000000000000000000})", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"count": 9223372036854775807})", std::nullopt, 9223372036854775807, std::nullopt, std::nullopt},
      {R"({"count": -1e19})", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"count": 2147483648})", std::nullopt, 2147483648, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto s = modelFromJson<Status>(Json::parse(c.json));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, c.title);
    EXPECT_EQ(s->count, c.count);
    EXPECT_EQ(s->liked, c.liked);
    EXPECT_EQ(s->rate, c.rate);
  }
}

TEST(ModelTest, NotAnObjectMakesNoModel) {
  EXPECT_FALSE(modelFromJson<Status>(Json::array()));
  EXPECT_FALSE(modelFromJson<Status>(nullptr));
  // modelFromJson needs an object value; only modelFromJsonText parses text.
  EXPECT_FALSE(modelFromJson<Status>("{}"));  // a string, not an object
  EXPECT_TRUE(modelFromJsonText<Status>(R"({"name": "x"})"));
  EXPECT_FALSE(modelFromJsonText<Status>("{broken"));
  EXPECT_FALSE(modelFromJsonText<Status>("[1]"));
}

TEST(ModelTest, ToJsonUsesKeysWritesScalarsAlwaysAndLeavesOutMissingValues) {
  Status empty;
  // Even an empty model writes its three scalars as 0, false and 0.0. Title, extra, the lists and
  // top have no value and are left out.
  EXPECT_EQ(empty.toJson(), Json::parse(R"({"count": 0, "isLiked": false, "rate": 0.0})"));

  auto s = modelFromJson<Status>(Json::parse(
      R"({"name": "hi", "commentList": [{"commentId": 1}], "top": {"text": "t"}})"));
  EXPECT_EQ(s->toJson(), Json::parse(R"({"name": "hi", "count": 0, "isLiked": false,
      "rate": 0.0, "commentList": [{"commentId": 1}], "top": {"commentId": 0, "text": "t"}})"));
  EXPECT_EQ(Json::parse(s->toJsonText()), s->toJson());
}

TEST(ModelTest, ArraysOfModelsKeepOrderAndSkipWhatDoesNotMap) {
  Json list = Json::parse(R"([{"text": "a"}, 3, "x", null, {"text": "b"}])");
  auto comments = modelsFromJson<Comment>(list);
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0]->text, "a");
  EXPECT_EQ(comments[1]->text, "b");

  // Besides an array, modelsFromJson accepts a JSON string holding an array's text. A string that
  // is not JSON, an object or null gives no models.
  EXPECT_EQ(modelsFromJson<Comment>(Json(list.dump())).size(), 2u);  // JSON text of an array
  EXPECT_TRUE(modelsFromJson<Comment>(nullptr).empty());
  EXPECT_TRUE(modelsFromJson<Comment>(Json::object()).empty());
  EXPECT_TRUE(modelsFromJson<Comment>(Json("not json")).empty());
}

TEST(ModelTest, TransformRunsAfterMappingAndMayRefuse) {
  auto kept = modelFromJson<Checked>(Json::parse(R"({"title": "t", "comments": [1, 2]})"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->commentCount, 2);
  EXPECT_FALSE(modelFromJson<Checked>(Json::parse(R"({"comments": []})")));
  // The middle object has no title, so the transform drops it and two of the three remain.
  EXPECT_EQ(modelsFromJson<Checked>(Json::parse(R"([{"title": "a"}, {}, {"title": "b"}])")).size(),
            2u);
}

TEST(ModelTest, CopyIsIndependentOfTheOriginal) {
  auto s = modelFromJson<Status>(Json::parse(R"({"name": "a", "count": 2})"));
  auto copy = std::static_pointer_cast<Status>(s->copy());
  // The copier copy-constructs the model, so the copy is a distinct object whose optional members
  // hold their own values and are unaffected by later changes to the original.
  ASSERT_NE(copy, s);
  s->title = "changed";
  EXPECT_EQ(copy->title, "a");
  EXPECT_EQ(copy->count, 2);
}

TEST(ModelTest, ArchiveRoundTripsAndChecksTheClass) {
  auto s = modelFromJson<Status>(Json::parse(R"({"name": "a", "commentList": [{"text": "c"}]})"));
  Json archive = s->archive();
  // The round trip passes through text, so the archive must survive being written and parsed.
  auto back = unarchive<Status>(Json::parse(archive.dump()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->toJson(), s->toJson());
  // Comment's class refuses an archive of Status, and an archive without a class name is refused
  // too.
  EXPECT_FALSE(unarchive<Comment>(archive));
  EXPECT_FALSE(unarchive<Status>(Json::parse(R"({"values": {}})")));
}

TEST(ModelTest, DescriptionNamesTheClassAndValues) {
  Comment c;
  c.text = "hello";
  // The JSON is indented by two spaces with its keys sorted, and the never-set commentId appears
  // as 0.
  EXPECT_EQ(c.description(), "<Comment> {\n  \"commentId\": 0,\n  \"text\": \"hello\"\n}");
}

}  // namespace
}  // namespace modelmapper
