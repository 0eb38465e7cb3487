#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Settings.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoData.h"
#include "tools/demo-server/DemoDevices.h"
#include "tools/demo-server/DemoFeedback.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoFeed.h"
#include "tools/demo-server/DemoProfile.h"
#include "tools/demo-server/DemoRecordPictures.h"
#include "tools/demo-server/DemoReply.h"
#include "tools/demo-server/DemoRequest.h"
#include "tools/demo-server/DemoResource.h"
#include "tools/demo-server/DemoResourceRequest.h"

// A local server of the app's API on 127.0.0.1 with demo data: it checks every request as
// the real server does (common parameters, query and body signatures) and answers the
// app's envelope. Its HTTP loop runs on threads of its own, so the simulator and tests use
// it in-process. Paths are added by handle(); faults make chosen paths misbehave.
class DemoServer {
 public:
  using Request = DemoRequest;
  using Reply = DemoReply;
  // Called on one of the server's threads, possibly several at once: handlers that keep
  // state guard it themselves.
  using Handler = std::function<DemoReply(const DemoRequest&)>;
  // The same for resource routes, which answer raw bytes.
  using ResourceHandler = std::function<DemoResource(const DemoResourceRequest&)>;
  using SmsListener = std::function<void(const std::string& mobile, const std::string& text)>;

  // One request as the log keeps it: the query's pairs as an object and the JSON body (null
  // when none; a resource route's form fields, its files left out), with the non-empty value of every secret key (token, password, code...)
  // replaced by "***", so no test or its output shows a secret.
  struct LoggedRequest {
    std::string method;
    std::string path;
    fnd::Json query;
    fnd::Json body;

    bool operator==(const LoggedRequest&) const = default;
  };

  struct Options {
    std::filesystem::path dataFolder = DemoData::defaultFolder();
    // Only the two salts are read: the server signs alike with the app.
    fnd::Settings settings = fnd::Settings::shared();
    std::map<std::string, DemoFault> faults;  // by path
    // Where what parents change (accounts, sign-ins, links, the avatar, comments and likes)
    // is kept, read while the data loads and saved as it changes, so a server started later
    // on the same folder carries on from there. One server at a time: a folder another
    // server uses, in any process, is refused. None: kept in memory only.
    std::optional<std::filesystem::path> stateFolder;
    // More than zero: the feed holds this many made statuses in place of the data's
    // (DemoFeed::withLargeFeed).
    int largeFeedStatuses = 0;
  };

  // Reads the demo data and adds the paths this server serves; throws std::runtime_error
  // when the data is broken or the state folder is in use.
  DemoServer();
  explicit DemoServer(Options options);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds 127.0.0.1:port (0: a free port) at once, so the address is known, and reads the
  // data and adds the paths on a thread of its own, for a caller with other work to do
  // meanwhile. Requests that come first wait for the data. nullptr with the reason in
  // `error` when the state folder is in use or the port cannot be bound.
  static std::unique_ptr<DemoServer> startLoading(Options options, std::string& error, int port = 0);
  // Blocks until the data is read and the paths are added (at once for a server constructed
  // with them); the reason when the data is broken. Such a server answers every request
  // with an internal error, and the calls from handle() to recordPictures() throw
  // std::runtime_error.
  std::optional<std::string> waitUntilLoaded();

  // Binds 127.0.0.1:port (0: a free port) and serves on a thread of its own. Returns the
  // port, or -1 when it cannot be bound or the server already runs. Connections are
  // accepted from the moment it returns.
  int start(int port = 0);
  // Stops serving; waits for the requests in progress (slow ones are cut short), for the
  // data still loading and for the state still to be saved.
  void stop();
  // The same, waiting until `deadline` at most: false when something had not ended by then (a
  // save to a disk that stopped answering holds it and the request that waits for it). The
  // server is then stopping still; a later stop() waits for the rest, and so does its
  // destructor.
  [[nodiscard]] bool stop(std::chrono::steady_clock::time_point deadline);
  int port() const;
  // "http://127.0.0.1:PORT", the server address for the app.
  std::string baseURL() const;

  // From here to recordPictures(), the calls wait until the data is loaded (see
  // waitUntilLoaded): no caller sees a half-built state, and the demo's own handlers and
  // faults never replace a caller's.

  // Serves `path` (GET and POST) with `handler`, replacing an earlier handler of the path.
  void handle(const std::string& path, Handler handler);
  // Serves `route` (GET and POST) as a resource: no signature check, no envelope, the path's
  // fault applied all the same. A route ending in "/" serves every path under it; the
  // longest matching route wins.
  void handleResource(const std::string& route, ResourceHandler handler);
  void setFault(const std::string& path, DemoFault fault);
  // The fault a path has unless one was given for it already (by the options, say): the
  // demo's own misbehaving resources, which a caller's choice overrides.
  void setDefaultFault(const std::string& path, DemoFault fault);
  void clearFault(const std::string& path);

  const DemoData& data() const;
  // The parents and pupils as the requests so far left them (from the demo data "account").
  DemoAccounts& accounts();
  // The push ids the parents' devices registered.
  DemoDevices& devices();
  // The profile, the storage and the server's pictures.
  DemoProfile& profile();
  // The class page of the feed paths.
  DemoFeed& feed();
  // The feedback parents have sent.
  DemoFeedback& feedback();
  // The pictures of the children tab's rows.
  DemoRecordPictures& recordPictures();

  // Holds the calling handler for `delay`, or until the server stops: for routes that answer
  // late on purpose. Other requests are served meanwhile.
  void pause(fnd::Seconds delay);

  // Every request served since the start (or the last clear), in the order received.
  std::vector<LoggedRequest> requestLog() const;
  void clearRequestLog();
  // True for the keys whose values the log masks.
  static bool isSecretKey(const std::string& key);

  // Delivers an SMS: the server writes it to its log (that is how a person running the
  // demo reads the code) and hands it to the listener, if any.
  void sendSms(const std::string& mobile, const std::string& text);
  void setSmsListener(SmsListener listener);

 private:
  struct LoadLater {};
  DemoServer(Options options, LoadLater);
  // Reads the data and the saved state and adds the paths; throws when the data is broken.
  void load();
  // Takes the options' state folder for this server; false with the reason when another
  // server has it.
  bool claimStateFolder(std::string& error);
  // The objects that keep state, from the demo data alone.
  void makeStateHolders();
  // Takes over the saved state, if any, and starts saving it.
  void restoreState();
  // start() in two: bindPort() returns the port or -1, startLoop() serves on a new thread.
  int bindPort(int port);
  void startLoop();
  // stop() with a deadline or without.
  bool stopBy(std::optional<std::chrono::steady_clock::time_point> deadline);
  bool stopServing(std::optional<std::chrono::steady_clock::time_point> deadline);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
