#pragma once
#include <cstdint>
#include <string>

#include "fnd/Error.h"

namespace ui {
class ViewController;
}  // namespace ui

// The app's one door to the analytics client: screens report an action by its number in
// the event table, requests report timed events with their outcome, screens report page
// views by title. Numbers without an event id count nothing. Main thread.
class UMengAnalyticsService {
 public:
  // Counts the event of `type` from the event table.
  static void eventWithType(long long type);
  // The event id of `type` in the event table; empty when it has none.
  static std::string eventIDForEventType(long long type);

  // Starts timing a request (one timing for the process; a second begin restarts it).
  static void beginAnalytics();
  // Counts the request event of `type` with its outcome: a duration only for a success that
  // was timed. Clears the timing.
  static void endAnalytics(long long type, const fnd::OptionalError& error);
  static void endAnalytics(long long type, bool success);
  // The event id and the label of a request type; empty for types without one.
  static std::string evertIDForType(long long type);
  static std::string labelForReqeustType(long long type);

  // Page views under the screen's analytics title; a screen without one counts nothing.
  static std::string nameForVC(const ui::ViewController& controller);
  static void beginVC(const ui::ViewController& controller);
  static void endVC(const ui::ViewController& controller);
};

// The event table's numbers that the app core sends itself.
enum QLAnalyticsEventType : long long {
  kQLEventTabChildren = 0,
  kQLEventChildrenStudyRecord = 1,
  kQLEventChildrenSchoolAward = 2,
  kQLEventChildrenTimeSelection = 3,
  kQLEventChildrenTodaySelection = 4,
  kQLEventChildren7DaysSelection = 5,
  kQLEventChildren30DaysSelection = 6,
  kQLEventTabStory = 7,
  kQLEventTabAnalysis = 23,
  kQLEventTabMe = 36,
  kQLEventMeHeadClick = 37,
  kQLEventMeFennimo = 38,
  kQLEventMeFeedback = 39,
  kQLEventMeFeedbackSubmit = 40,
  kQLEventMeSetting = 41,
  kQLEventMeSettingChangeHead = 42,
  kQLEventMeSettingChangePwd = 43,
  kQLEventMeSettingChangePwdSubmit = 44,
  kQLEventMeSettingAbout = 45,
  kQLEventMeSettingLogout = 46,
  kQLEventMeLogin = 47,
  kQLEventMeLoginSubmit = 48,
  kQLEventMeForgetPwdStep1 = 50,
  kQLEventMeForgetPwdVcodeRetry = 51,
  kQLEventMeForgetPwdStep2 = 52,
  kQLEventMeForgetPwdResetSubmit = 53,
  kQLEventMeRegister = 54,
  kQLEventMeRegisterStep1 = 55,
  kQLEventMeRegisterVcodeRetry = 56,
  kQLEventMeRegisterSubmit = 57,
  kQLEventMeRegisterConnect = 58,
  kQLEventMeRegisterUnconnect = 59,
  kQLEventMeConnect = 60,
  kQLEventMeConnectSubmit = 61,
  kQLEventMeConnectAccountUnfind = 62,
  kQLEventMeConnectAccountWrong = 63,
  kQLEventMeConnectConnected = 64,
  kQLEventMeRate = 65,
  kQLEventTabStudy = 66,
  kQLEventStudyBanner = 67,
  kQLEventStudyPlanEntry = 68,
  kQLEventStudyVipEntry = 69,
  kQLEventStudyVideo = 70,
};
