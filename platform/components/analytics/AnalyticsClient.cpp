/*
 * Records analytics events and page views without sending anything. Each call goes through add(),
 * which keeps the record in memory and appends it to a log file under the caches directory as one
 * JSON line. The file line carries the app version and channel set at the time of the call. Every
 * member access is under one mutex.
 */
#include "analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace analytics {

namespace {

// Gives the "kind" string written in the file; the empty string is only for a value outside the
// three enumerators.
const char* kindName(AnalyticsClient::Kind kind) {
  switch (kind) {
    case AnalyticsClient::Kind::Event: return "event";
    case AnalyticsClient::Kind::BeginPageView: return "beginPageView";
    case AnalyticsClient::Kind::EndPageView: return "endPageView";
  }
  return "";
}

}  // namespace

AnalyticsClient& AnalyticsClient::shared() {
  // Created once on first use and never deleted, so no destructor runs for it at exit.
  static AnalyticsClient* client = new AnalyticsClient();
  return *client;
}

void AnalyticsClient::setAppVersion(const std::string& version) {
  std::lock_guard lock(mutex_);
  appVersion_ = version;
}

void AnalyticsClient::start(const Configuration& configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = configuration;
  started_ = true;
}

bool AnalyticsClient::isStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

Configuration AnalyticsClient::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

std::string AnalyticsClient::appVersion() const {
  std::lock_guard lock(mutex_);
  return appVersion_;
}

// A nullptr attribute becomes a JSON null, which add() leaves out of the file line.
void AnalyticsClient::event(const std::string& eventId) { add({Kind::Event, eventId, nullptr, {}}); }

void AnalyticsClient::event(const std::string& eventId, const fnd::Json& attributes) {
  add({Kind::Event, eventId, attributes, {}});
}

void AnalyticsClient::event(const std::string& eventId, const fnd::Json& attributes,
                            std::int64_t durationMs) {
  add({Kind::Event, eventId, attributes, durationMs});
}

void AnalyticsClient::beginLogPageView(const std::string& pageName) {
  add({Kind::BeginPageView, pageName, nullptr, {}});
}

void AnalyticsClient::endLogPageView(const std::string& pageName) {
  add({Kind::EndPageView, pageName, nullptr, {}});
}

std::vector<AnalyticsClient::Record> AnalyticsClient::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::filesystem::path AnalyticsClient::logFile() {
  return fnd::Paths::caches() / "Analytics" / "events.log";
}

// The lock is held through the file write too, so the lines in the file keep the same order as
// records_.
void AnalyticsClient::add(Record record) {
  std::lock_guard lock(mutex_);
  // Version and channel are read now: a record made before setAppVersion() or start() gets empty
  // strings in the file.
  fnd::Json line = {{"kind", kindName(record.kind)},
                    {"id", record.id},
                    {"time", fnd::Clock::current().wallTime()},
                    {"version", appVersion_},
                    {"channel", configuration_.channelId}};
  if (!record.attributes.is_null()) line["attributes"] = record.attributes;
  if (record.durationMs) line["durationMs"] = *record.durationMs;
  // The record is kept even if the file write below fails.
  records_.push_back(std::move(record));

  const auto path = logFile();
  std::error_code ec;
  // Errors are collected in ec and ignored; if the directory could not be made, the failed write
  // is logged.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app);
  if (!(out << fnd::redacted(line) << '\n')) fnd::log("analytics: cannot write " + path.string());
}

}  // namespace analytics
