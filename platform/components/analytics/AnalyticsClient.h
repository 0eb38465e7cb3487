#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"

namespace analytics {

// How the client is started.
struct Configuration {
  std::string appKey;
  std::string channelId;
  // Kept as configuration only: the process's crash reporter owns the fatal signals, and
  // two handlers would fight over them.
  bool crashReportEnabled = false;
  int sendPolicy = 0;
};

// The usage-analytics client. It counts events and page views the way the analytics
// service's client does, but sends nothing: each record is kept in memory (tests read it)
// and appended as one JSON line to Library/Caches/Analytics/events.log (a person reads it).
// Records made before start() are kept too, as the service's client queues them.
// Thread-safe.
class AnalyticsClient {
 public:
  enum class Kind { Event, BeginPageView, EndPageView };

  struct Record {
    Kind kind = Kind::Event;
    std::string id;           // the event id or the page name
    fnd::Json attributes;     // null when none
    std::optional<std::int64_t> durationMs;

    bool operator==(const Record&) const = default;
  };

  static AnalyticsClient& shared();

  // Set before start(); written into every record of the file.
  void setAppVersion(const std::string& version);
  void start(const Configuration& configuration);
  bool isStarted() const;
  Configuration configuration() const;
  std::string appVersion() const;

  void event(const std::string& eventId);
  void event(const std::string& eventId, const fnd::Json& attributes);
  void event(const std::string& eventId, const fnd::Json& attributes, std::int64_t durationMs);
  void beginLogPageView(const std::string& pageName);
  void endLogPageView(const std::string& pageName);

  std::vector<Record> records() const;
  static std::filesystem::path logFile();

 private:
  void add(Record record);

  mutable std::mutex mutex_;
  Configuration configuration_;
  std::string appVersion_;
  bool started_ = false;
  std::vector<Record> records_;
};

}  // namespace analytics
