/*
 * Tests QLCursorList by replaying orders of events against a list of rows keyed by string ids.
 * Each order ends by checking the items, hasMore, the next cursor, and a log of requests sent or
 * refused and replies landed or dropped. Other tests check that repeated ids take no row, how
 * ql_hasMore reads payloads, the rows each change reports, and the cursor for empty and id-less
 * lists.
 */
#include "core/util/QLCursorList.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string id;
};
using RowList = QLCursorList<Row>;

// Each row's key is its own id, so rows with equal ids count as the same item no matter which
// object holds them.
RowList makeList() {
  return RowList([](const RowList::Item& row) { return row->id; });
}

// Each id gets a new Row object, so a repeated id in a page is a distinct object with an equal
// key.
std::vector<RowList::Item> rowsOf(const std::vector<std::string>& ids) {
  std::vector<RowList::Item> rows;
  for (const auto& id : ids) rows.push_back(std::make_shared<Row>(Row{id}));
  return rows;
}

std::vector<std::string> idsOf(const RowList& list) {
  std::vector<std::string> ids;
  for (const auto& row : list.items()) ids.push_back(row->id);
  return ids;
}

// One step of a screen's life with its list: a request begins ("refresh", "more"), the reply
// of a named request comes ("answer"), fails ("fail") or is never sent ("abandon"), or the
// parent signs out ("clear").
struct Event {
  const char* what;
  // The name is the key under which a sent request's ticket is stored and later answered, failed
  // or abandoned; "clear" ignores it.
  const char* name = "";
  std::vector<std::string> ids = {};
  bool hasMore = false;
};

struct Outcome {
  std::vector<std::string> ids;
  bool hasMore;
  std::string cursor;
  // Which requests began, and which replies landed, in order.
  std::vector<std::string> log;
  // Set by a probe after the last event: whether begin would grant a load-more at that point.
  bool moreMayBegin;
};

// Each run starts from a new, empty list, so no case carries state into another.
Outcome run(const std::vector<Event>& events) {
  RowList list = makeList();
  // A refused begin stores no ticket, and map::at throws for an unknown name, so cases answer,
  // fail or abandon only names that were sent.
  std::map<std::string, RowList::Ticket> tickets;
  Outcome outcome;
  for (const Event& e : events) {
    const std::string what = e.what;
    if (what == "refresh" || what == "more") {
      auto ticket = list.begin(what == "more" ? QLPageLoad::NextPage : QLPageLoad::Refresh);
      outcome.log.push_back(std::string(e.name) + (ticket ? " sent" : " refused"));
      // A later begin under the same name overwrites the stored ticket.
      if (ticket) tickets[e.name] = *ticket;
    } else if (what == "answer") {
      auto changes = list.land(tickets.at(e.name), rowsOf(e.ids), e.hasMore);
      outcome.log.push_back(std::string(e.name) + (changes ? " landed" : " dropped"));
    } else if (what == "fail") {
      // A failure and an abandon leave no entry in the log; their effect shows only in what is
      // refused or dropped afterwards.
      list.fail(tickets.at(e.name));
    } else if (what == "abandon") {
      list.abandon(tickets.at(e.name));
    } else if (what == "clear") {
      list.clear();
    }
  }
  outcome.ids = idsOf(list);
  outcome.hasMore = list.hasMore();
  outcome.cursor = list.nextCursor();
  // The probe's begin is granted only when no load-more is on its way and hasMore is true. The
  // probe may leave a load-more in flight, but the list is thrown away right after.
  auto probe = list.begin(QLPageLoad::NextPage);
  outcome.moreMayBegin = probe.has_value();
  return outcome;
}

// An order of events and what the list holds, says and logged at its end.
struct EventOrder {
  const char* name;
  std::vector<Event> events;
  std::vector<std::string> ids;
  bool hasMore;
  std::string cursor;
  std::vector<std::string> log;
};

// The case name is appended to each failed expectation, so a failure shows which order broke.
Outcome expectEnding(const EventOrder& c) {
  const Outcome outcome = run(c.events);
  EXPECT_EQ(outcome.ids, c.ids) << c.name;
  EXPECT_EQ(outcome.hasMore, c.hasMore) << c.name;
  EXPECT_EQ(outcome.cursor, c.cursor) << c.name;
  EXPECT_EQ(outcome.log, c.log) << c.name;
  return outcome;
}

TEST(QLCursorListTest, EventOrdersAndWhatTheListEndsWith) {
  // A refresh called "first" that lands 5 and 4 with more to come: the shared start of most
  // orders.
  const Event firstPage[] = {{"refresh", "first"}, {"answer", "first", {"5", "4"}, true}};
  // Trace of the load-more sent after a newer refresh: first lands, so replacements goes from 0 to
  // 1; fresh begins at generation 2; more takes generation 2 and replacements 1; fresh lands and
  // raises replacements to 2; the generations of more still match, but replacements do not, so it
  // is dropped. For the duplicate refresh, abandon puts the generation back from 2 to 1, so first
  // still lands.
  const EventOrder cases[] = {
      {"refresh then load-more",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {"3", "2"}, false}},
       {"5", "4", "3", "2"}, false, "2",
       {"first sent", "first landed", "more sent", "more landed"}},
      {"load-more overtaken by a refresh",
       {firstPage[0], firstPage[1], {"more", "more"}, {"refresh", "fresh"},
        {"answer", "fresh", {"6", "5", "4"}, true}, {"answer", "more", {"3", "2"}, false}},
       {"6", "5", "4"}, true, "4",
       {"first sent", "first landed", "more sent", "fresh sent", "fresh landed", "more dropped"}},
      {"load-more answered before the refresh that followed it",
       {firstPage[0], firstPage[1], {"more", "more"}, {"refresh", "fresh"},
        {"answer", "more", {"3", "2"}, false}, {"answer", "fresh", {"6", "5", "4"}, true}},
       {"6", "5", "4"}, true, "4",
       {"first sent", "first landed", "more sent", "fresh sent", "more dropped", "fresh landed"}},
      {"refresh, then a load-more from the old list, answered after the refresh",
       {firstPage[0], firstPage[1], {"refresh", "fresh"}, {"more", "more"},
        {"answer", "fresh", {"8", "7", "6"}, true}, {"answer", "more", {"3", "2"}, false}},
       {"8", "7", "6"}, true, "6",
       {"first sent", "first landed", "fresh sent", "more sent", "fresh landed", "more dropped"}},
      {"two refreshes answered in order",
       {{"refresh", "older"}, {"refresh", "newer"}, {"answer", "older", {"5", "4"}, true},
        {"answer", "newer", {"9"}, false}},
       {"9"}, false, "9",
       {"older sent", "newer sent", "older dropped", "newer landed"}},
      {"two refreshes answered in reverse",
       {{"refresh", "older"}, {"refresh", "newer"}, {"answer", "newer", {"9"}, false},
        {"answer", "older", {"5", "4"}, true}},
       {"9"}, false, "9",
       {"older sent", "newer sent", "newer landed", "older dropped"}},
      {"a reply for the list of a parent who signed out",
       {firstPage[0], firstPage[1], {"refresh", "late"}, {"clear"}, {"answer", "late", {"6", "5"}, true}},
       {}, false, "0",
       {"first sent", "first landed", "late sent", "late dropped"}},
      {"an empty page",
       {firstPage[0], firstPage[1], {"refresh", "fresh"}, {"answer", "fresh", {}, false}},
       {}, false, "0",
       {"first sent", "first landed", "fresh sent", "fresh landed"}},
      {"a second load-more while one is on its way",
       {firstPage[0], firstPage[1], {"more", "more"}, {"more", "again"}, {"answer", "more", {"3"}, true}},
       {"5", "4", "3"}, true, "3",
       {"first sent", "first landed", "more sent", "again refused", "more landed"}},
      {"a failed load-more frees the next one",
       {firstPage[0], firstPage[1], {"more", "more"}, {"fail", "more"}, {"more", "again"},
        {"answer", "again", {"3"}, false}},
       {"5", "4", "3"}, false, "3",
       {"first sent", "first landed", "more sent", "again sent", "again landed"}},
      {"a dropped duplicate of a refresh leaves the refresh current",
       {{"refresh", "first"}, {"refresh", "duplicate"}, {"abandon", "duplicate"},
        {"answer", "first", {"5", "4"}, true}},
       {"5", "4"}, true, "4",
       {"first sent", "duplicate sent", "first landed"}},
      {"a load-more right after the page that ended the paging",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {"3", "2"}, false}, {"more", "after"}},
       {"5", "4", "3", "2"}, false, "2",
       {"first sent", "first landed", "more sent", "more landed", "after refused"}},
      {"a load-more after a first page with no more",
       {{"refresh", "first"}, {"answer", "first", {"5", "4"}, false}, {"more", "more"}},
       {"5", "4"}, false, "4",
       {"first sent", "first landed", "more refused"}},
      {"a load-more before any page",
       {{"more", "early"}},
       {}, false, "0",
       {"early refused"}},
      {"a refresh that says there is more pages again after the end",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {"3"}, false}, {"refresh", "fresh"},
        {"answer", "fresh", {"6", "5"}, true}, {"more", "again"}, {"answer", "again", {"4"}, false}},
       {"6", "5", "4"}, false, "4",
       {"first sent", "first landed", "more sent", "more landed", "fresh sent", "fresh landed", "again sent",
        "again landed"}},
  };
  for (const EventOrder& c : cases) {
    const Outcome outcome = expectEnding(c);
    // No load-more is left on its way: the next one goes exactly while there is more.
    EXPECT_EQ(outcome.moreMayBegin, c.hasMore) << c.name;
  }
}

// A server that repeats itself: a cursor that loops, an item listed twice, a later page with
// nothing in it. Each order ends with what the parent sees and whether a flick asks again.
TEST(QLCursorListTest, RepeatedAndEmptyLaterPages) {
  // Repeated pages: 5 and 4 again add nothing, so hasMore becomes false although the reply said
  // true. After the id-less last item, the cursor is "0", and the first page it brings back adds
  // nothing either.
  const Event firstPage[] = {{"refresh", "first"}, {"answer", "first", {"5", "4"}, true}};
  const EventOrder cases[] = {
      {"a later page that repeats the page held",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {"5", "4"}, true}},
       {"5", "4"}, false, "4",
       {"first sent", "first landed", "more sent", "more landed"}},
      {"a later page that repeats one item and lists another twice",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {"4", "3", "3", "2"}, true}},
       {"5", "4", "3", "2"}, true, "2",
       {"first sent", "first landed", "more sent", "more landed"}},
      {"an empty later page that says there is more",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {}, true}},
       {"5", "4"}, false, "4",
       {"first sent", "first landed", "more sent", "more landed"}},
      {"a refresh after an empty later page pages again",
       {firstPage[0], firstPage[1], {"more", "more"}, {"answer", "more", {}, true}, {"refresh", "fresh"},
        {"answer", "fresh", {"6", "5"}, true}},
       {"6", "5"}, true, "5",
       {"first sent", "first landed", "more sent", "more landed", "fresh sent", "fresh landed"}},
      {"an empty later page overtaken by a refresh changes nothing",
       {firstPage[0], firstPage[1], {"more", "more"}, {"refresh", "fresh"},
        {"answer", "fresh", {"6", "5", "4"}, true}, {"answer", "more", {}, true}},
       {"6", "5", "4"}, true, "4",
       {"first sent", "first landed", "more sent", "fresh sent", "fresh landed", "more dropped"}},
      {"the first page again after a last item without an id",
       {{"refresh", "first"}, {"answer", "first", {"5", ""}, true}, {"more", "more"},
        {"answer", "more", {"5", ""}, true}},
       {"5", ""}, false, "0",
       {"first sent", "first landed", "more sent", "more landed"}},
  };
  for (const EventOrder& c : cases) {
    expectEnding(c);
  }
}

// From the page 4, 3, 5, only 3 is new, so the single inserted row is 2, right after the two rows
// held.
TEST(QLCursorListTest, ARepeatedItemTakesNoRow) {
  RowList list = makeList();
  auto first = list.begin(QLPageLoad::Refresh);
  list.land(*first, rowsOf({"5", "4"}), true);
  auto more = list.begin(QLPageLoad::NextPage);
  auto appended = list.land(*more, rowsOf({"4", "3", "5"}), true);
  ASSERT_TRUE(appended);
  // Rows count in the list after the change, so the appended item's row is the number of items
  // held before it.
  EXPECT_EQ(appended->inserted, (std::vector<std::size_t>{2}));
  EXPECT_TRUE(appended->removed.empty());
}

// Every list reads "hasMore" alike: a boolean, or a number by whether it is zero.
TEST(QLCursorListTest, HasMoreIsReadByItsTruthValue) {
  // Truth values: 0.5, -2 and numbers far outside the integer range are all nonzero, so true.
  // Strings, null, arrays, objects, a missing key and a payload that is not an object are all
  // false.
  const struct Case {
    const char* name;
    fnd::Json payload;
    bool hasMore;
  } cases[] = {
      {"true", {{"hasMore", true}}, true},
      {"false", {{"hasMore", false}}, false},
      {"one", {{"hasMore", 1}}, true},
      {"zero", {{"hasMore", 0}}, false},
      {"a fraction below one", {{"hasMore", 0.5}}, true},
      {"a negative number", {{"hasMore", -2}}, true},
      {"beyond every integer", {{"hasMore", 1e19}}, true},
      {"beyond every negative integer", {{"hasMore", -1e19}}, true},
      {"the largest unsigned integer", {{"hasMore", 18446744073709551615ull}}, true},
      {"zero as a fraction", {{"hasMore", 0.0}}, false},
      {"text one", {{"hasMore", "1"}}, false},
      {"text true", {{"hasMore", "true"}}, false},
      {"empty text", {{"hasMore", ""}}, false},
      {"null", {{"hasMore", nullptr}}, false},
      {"a list", {{"hasMore", fnd::Json::array({1})}}, false},
      {"an object", {{"hasMore", {{"a", 1}}}}, false},
      {"missing", {{"list", fnd::Json::array()}}, false},
      {"a payload that is no object", fnd::Json::array({true}), false},
      {"no payload", fnd::Json(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ql_hasMore(c.payload), c.hasMore) << c.name;
}

// The list goes from 5, 4 to 5, 4, 3, then to 6, 5, 4, 3 once 6 is put at the top, so 4 is at row
// 2 when it is removed.
TEST(QLCursorListTest, ChangesAreReportedByRowAndId) {
  RowList list = makeList();
  auto first = list.begin(QLPageLoad::Refresh);
  auto landed = list.land(*first, rowsOf({"5", "4"}), true);
  ASSERT_TRUE(landed);
  EXPECT_EQ(landed->inserted, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(landed->removed.empty());

  auto more = list.begin(QLPageLoad::NextPage);
  auto appended = list.land(*more, rowsOf({"3"}), false);
  EXPECT_EQ(appended->inserted, (std::vector<std::size_t>{2}));

  EXPECT_EQ(list.insertAtTop(std::make_shared<Row>(Row{"6"})).inserted, (std::vector<std::size_t>{0}));
  EXPECT_EQ(list.removeFirst("4").removed, (std::vector<std::size_t>{2}));
  EXPECT_TRUE(list.removeFirst("40").empty());
  // Row 1 holds the object for "5" after the removal; replacing it matches by pointer, and the
  // report names the id of the new row.
  auto five = list.items()[1];
  auto changes = list.replaceWhere([&](const RowList::Item& row) { return row == five; },
                                   std::make_shared<Row>(Row{"5"}));
  EXPECT_EQ(changes.reloaded, (std::vector<std::string>{"5"}));
  EXPECT_NE(list.items()[1], five);
  EXPECT_EQ(idsOf(list), (std::vector<std::string>{"6", "5", "3"}));

  auto fresh = list.begin(QLPageLoad::Refresh);
  auto replaced = list.land(*fresh, rowsOf({"7"}), false);
  // A refresh reports every row of the old list (6, 5, 3) as removed and every row of its page as
  // inserted.
  EXPECT_EQ(replaced->removed, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(replaced->inserted, (std::vector<std::size_t>{0}));
  // Clearing the one-row list that the refresh left reports row 0 as removed.
  EXPECT_EQ(list.clear().removed, (std::vector<std::size_t>{0}));
}

TEST(QLCursorListTest, TheCursorIsTheLastIdOrTheFirstPage) {
  RowList list = makeList();
  // The empty list and a list whose last item has the empty id both send "0", the first page.
  EXPECT_EQ(list.nextCursor(), "0");
  auto first = list.begin(QLPageLoad::Refresh);
  list.land(*first, rowsOf({"5", ""}), true);
  EXPECT_EQ(list.nextCursor(), "0");
  EXPECT_EQ(list.indexOf("5"), 0u);
  // An id that is not held gives the list's size, here 2, not a sentinel.
  EXPECT_EQ(list.indexOf("9"), 2u);
}

}  // namespace
