/*
 * Turns numbered app events and request types into analytics event ids, using two fixed tables,
 * and forwards them to the shared analytics client. Request timing keeps one process-wide start
 * mark. beginAnalytics stores a monotonic nanosecond reading. Either endAnalytics overload builds
 * a status string and hands it to countRequest, which swaps the mark back to zero and attaches
 * elapsed milliseconds only to a timed success. Page views are named by the controller's title.
 * Numbers outside a table, or with an empty id, send nothing.
 */
#include "core/services/UMengAnalyticsService.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>

#include "analytics/AnalyticsClient.h"
#include "core/net/QLCommonRequest.h"
#include "fnd/Clock.h"
#include "ui/ViewController.h"

namespace {

// The event ids by number; gaps have none.
constexpr std::array<const char*, 71> kEventIds = {
    "tab_children",                // 0
    "children_study_record",       // 1
    "children_school_award",       // 2
    "children_time_selection",     // 3
    "regist_send_code",            // 4
    "children_7days_selection",    // 5
    "children_30days_selection",   // 6
    "tab_story",                   // 7
    "story_feed_pic_click",        // 8
    "story_feed_pic_save",         // 9
    "story_feed_like",             // 10
    "story_feed_unlike",           // 11
    "story_feed_comment_button",   // 12
    "",                            // 13
    "story_feed_comment_send",     // 14
    "story_feed_comment_delete",   // 15
    "story_feed_new_message",      // 16
    "story_desc",                  // 17
    "story_desc_like",             // 18
    "story_desc_unlike",           // 19
    "story_desc_comment_button",   // 20
    "story_desc_comment_send",     // 21
    "story_desc_comment_delete",   // 22
    "tab_analysis",                // 23
    "analysis_grade_selection",    // 24
    "analysis_grade_confirmation", // 25
    "analysis_legend",             // 26
    "analysis_sector_S",           // 27
    "analysis_sector_A",           // 28
    "analysis_sector_B",           // 29
    "analysis_sector_C",           // 30
    "analysis_sector_D",           // 31
    "analysis_sector_E",           // 32
    "analysis_sector_center",      // 33
    "analysis_all_knowledge",      // 34
    "analysis_knowledge_desc",     // 35
    "tab_me",                      // 36
    "me_head_click",               // 37
    "me_fennimo",                  // 38
    "me_feedback",                 // 39
    "me_feedback_submit",          // 40
    "me_setting",                  // 41
    "me_setting_change_head",      // 42
    "me_setting_change_pwd",       // 43
    "me_setting_change_pwd_submit",// 44
    "me_setting_about",            // 45
    "me_setting_logout",           // 46
    "me_login",                    // 47
    "me_login_submit",             // 48
    "me_forget_pwd",               // 49
    "me_forget_pwd_step1",         // 50
    "me_forget_pwd_vcode_retry",   // 51
    "me_forget_pwd_step2",         // 52
    "me_forget_pwd_reset_submit",  // 53
    "me_register",                 // 54
    "me_register_step1",           // 55
    "me_register_vcode_retry",     // 56
    "me_register_submit",          // 57
    "me_register_connect",         // 58
    "me_register_unconnect",       // 59
    "me_connect",                  // 60
    "me_connect_submit",           // 61
    "me_connect_account_unfind",   // 62
    "me_connect_account_wrong",    // 63
    "me_connect_connected",        // 64
    "me_rate",                     // 65
    "tab_study",                   // 66
    "study_banner",                // 67
    "study_vuzir_entry",           // 68
    "study_vip_entyry",            // 69
    "study_vuzir_video",           // 70
};

// One request type's event id, which is sent to the client, and its label, which is only returned
// by labelForReqeustType.
struct RequestType {
  const char* eventId;
  const char* label;
};
// Indexed by request type 0 to 5; evertIDForType and labelForReqeustType both bound-check against
// this size.
constexpr std::array<RequestType, 6> kRequestTypes = {{
    {"Login", "登录"},
    {"Register", "注册"},
    {"GetHomework", "获取作业列表"},
    {"OutHomework", "布置作业"},
    {"SubjectList", "题目列表"},
    {"ClassListInfo", "班群详情列表"},
}};

// The monotonic clock reading of beginAnalytics in nanoseconds; 0 while nothing is timed.
std::atomic<std::uint64_t> gStartMark{0};

// Reads the process clock as an unsigned nanosecond count, so a manual clock installed in tests
// drives every duration computed here.
std::uint64_t monotonicNanoseconds() {
  auto now = fnd::Clock::current().now();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// The milliseconds since the start mark.
std::int64_t elapsedMilliseconds(std::uint64_t start) {
  const std::uint64_t now = monotonicNanoseconds();
  // A reading at or before the start yields 0 instead of wrapping the unsigned difference. Integer
  // division truncates: 40,500,000 ns gives 40 ms.
  return now > start ? static_cast<std::int64_t>((now - start) / 1000000) : 0;
}

// Shared tail of both endAnalytics overloads. It sends a duration only when the caller marks the
// outcome as timed and a begin left a nonzero mark.
void countRequest(long long type, const std::string& status, bool timed) {
  // Clear the mark whatever happens next, so a failed or unknown request ends the timing.
  const std::uint64_t start = gStartMark.exchange(0);
  // Request-type table, not the event table. Types outside 0 to 5 give an empty id, and this
  // returns after the mark is already cleared.
  const std::string eventId = UMengAnalyticsService::evertIDForType(type);
  if (eventId.empty()) return;
  const fnd::Json attributes = {{"Status", status}};
  auto& client = analytics::AnalyticsClient::shared();
  // For example, a begin followed by a success 1.2345 s later sends 1234 ms. An end with no begin
  // since the last end sends the event without a duration.
  if (timed && start != 0) {
    client.event(eventId, attributes, elapsedMilliseconds(start));
  } else {
    client.event(eventId, attributes);
  }
}

}  // namespace

// Valid types are 0 to 70. Index 13 holds an empty id, so it behaves like an out-of-range number.
std::string UMengAnalyticsService::eventIDForEventType(long long type) {
  if (type < 0 || type >= static_cast<long long>(kEventIds.size())) return {};
  return kEventIds[static_cast<std::size_t>(type)];
}

void UMengAnalyticsService::eventWithType(long long type) {
  const std::string eventId = eventIDForEventType(type);
  // The empty check covers both out-of-range numbers and table gaps, so neither reaches the
  // client.
  if (!eventId.empty()) analytics::AnalyticsClient::shared().event(eventId);
}

// Overwrites any earlier mark, so only the latest begin counts toward the next end.
void UMengAnalyticsService::beginAnalytics() {
  // A reading of exactly 0 would read as "not timing"; the clock's origin is that instant.
  gStartMark = std::max<std::uint64_t>(monotonicNanoseconds(), 1);
}

// Any error means "fail", and failures are never timed. A business-domain error adds the text
// msgOfError gives for it; any other domain adds a fixed fallback text. The detail goes in
// parentheses, as in "fail:(detail)".
void UMengAnalyticsService::endAnalytics(long long type, const fnd::OptionalError& error) {
  std::string status = error ? "fail" : "success";
  if (error) {
    const std::string detail = error->domain == kQLBusinessErrorDomain
                                   ? QLCommonRequest::msgOfError(*error)
                                   : std::string("网络原因");
    // An empty business message leaves the status as plain "fail" rather than "fail:()".
    if (!detail.empty()) status += ":(" + detail + ")";
  }
  countRequest(type, status, !error);
}

// Without an error object the status carries no detail, and only a true flag allows a duration.
void UMengAnalyticsService::endAnalytics(long long type, bool success) {
  countRequest(type, success ? "success" : "fail", success);
}

// Returns a copy built from the table's C string, or an empty string outside 0 to 5.
std::string UMengAnalyticsService::evertIDForType(long long type) {
  if (type < 0 || type >= static_cast<long long>(kRequestTypes.size())) return {};
  return kRequestTypes[static_cast<std::size_t>(type)].eventId;
}

std::string UMengAnalyticsService::labelForReqeustType(long long type) {
  if (type < 0 || type >= static_cast<long long>(kRequestTypes.size())) return {};
  return kRequestTypes[static_cast<std::size_t>(type)].label;
}

// The page name is exactly the controller's title; an untitled controller gives an empty name.
std::string UMengAnalyticsService::nameForVC(const ui::ViewController& controller) {
  return controller.title();
}

// Begin and end look the name up separately, so a title changed between them sends a different
// name to each call.
void UMengAnalyticsService::beginVC(const ui::ViewController& controller) {
  const std::string name = nameForVC(controller);
  if (!name.empty()) analytics::AnalyticsClient::shared().beginLogPageView(name);
}

void UMengAnalyticsService::endVC(const ui::ViewController& controller) {
  const std::string name = nameForVC(controller);
  if (!name.empty()) analytics::AnalyticsClient::shared().endLogPageView(name);
}
