#include "tools/demo-server/DemoServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include "fnd/Log.h"
#include "tools/demo-server/AccountPaths.h"
#include "tools/demo-server/AppPaths.h"
#include "tools/demo-server/ChildrenPaths.h"
#include "tools/demo-server/DemoServerState.h"
#include "tools/demo-server/DevicePaths.h"
#include "tools/demo-server/LearningCenterPaths.h"
#include "tools/demo-server/PasswordAndFeedbackPaths.h"
#include "tools/demo-server/ProfilePaths.h"
#include "tools/demo-server/FeedPaths.h"
#include "tools/demo-server/VideoPaths.h"
#include "tools/demo-server/QuestionPaths.h"
#include "tools/demo-server/RequestVerifier.h"
#include "tools/demo-server/StudyPaths.h"

namespace {

constexpr const char* kHost = "127.0.0.1";
// Connections waiting for the server's loop to take them: room for a few hundred clients at
// once (the system may hold it lower: net.core.somaxconn).
constexpr int kListenBacklog = 512;
constexpr const char* kContentType = "application/json; charset=utf-8";
// Cut short, as a broken upstream would: valid JSON it is not.
constexpr const char* kMalformedBody = "{\"code\":99999,\"msg\":\"success\",\"data\":{";

void logLine(const std::string& line) { fnd::log("[demo-server] " + line); }

int portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return -1;
}

// The HTTP library gives a handler no hold on its socket, so find the connection among the
// process's descriptors by its two ports and shut it down: the client then sees the
// connection end with no reply at all, and the library's own reply goes nowhere.
bool shutDownConnection(int localPort, int remotePort) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
    length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
    if (portOf(local) == localPort && portOf(peer) == remotePort) {
      return ::shutdown(fd, SHUT_RDWR) == 0;
    }
  }
  return false;
}

constexpr const char* kMask = "***";

// `value` with every secret key's non-empty value masked, at any depth.
fnd::Json masked(const fnd::Json& value) {
  if (value.is_array()) {
    fnd::Json out = fnd::Json::array();
    for (const auto& item : value) out.push_back(masked(item));
    return out;
  }
  if (!value.is_object()) return value;
  fnd::Json out = fnd::Json::object();
  for (const auto& [key, item] : value.items()) {
    const bool empty = item.is_null() || (item.is_string() && item.get_ref<const std::string&>().empty());
    out[key] = DemoServer::isSecretKey(key) && !empty ? fnd::Json(kMask) : masked(item);
  }
  return out;
}

std::string rawQueryOf(const httplib::Request& request) {
  std::size_t mark = request.target.find('?');
  return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

}  // namespace

struct DemoServer::Impl {
  explicit Impl(Options options)
      : dataFolder(std::move(options.dataFolder)),
        stateFolder(std::move(options.stateFolder)),
        largeFeedStatuses(options.largeFeedStatuses),
        verifier(options.settings.querySalt, options.settings.bodySalt),
        faults(std::move(options.faults)) {}

  void serve(const httplib::Request& in, httplib::Response& out);
  void serveResource(const httplib::Request& in, httplib::Response& out,
                     const ResourceHandler& handler);
  ResourceHandler resourceHandlerOf(const std::string& path) const;
  // Applies a drop or a delay of `fault`; true when the connection was dropped.
  bool dropsOrDelays(const httplib::Request& in, const std::optional<DemoFault>& fault);
  DemoReply answer(const httplib::Request& in, const std::optional<DemoFault>& fault);
  // HTTP 500 with the envelope's internal error.
  static DemoReply internalError();
  std::optional<DemoFault> faultOf(const std::string& path) const;
  // Waits for `delay` unless the server stops first.
  void wait(fnd::Seconds delay);
  // Waits until the data is loaded, unless called by the loading itself; throws when the
  // data is broken.
  void awaitLoaded() const;
  // Waits until the loading has ended; true when it loaded the data.
  bool awaitLoadingEnd();
  // Ends the loading, with the reason when it failed.
  void finishLoading(std::optional<std::string> problem);

  const std::filesystem::path dataFolder;
  const std::optional<std::filesystem::path> stateFolder;
  const int largeFeedStatuses;
  std::unique_ptr<const DemoData> data;
  const RequestVerifier verifier;
  std::unique_ptr<DemoAccounts> accounts;
  DemoDevices devices;
  std::unique_ptr<DemoProfile> profile;
  std::unique_ptr<DemoFeedback> feedback;
  std::unique_ptr<DemoFeed> feed;
  DemoRecordPictures recordPictures;

  // Keeps `in` in the request log.
  void record(const httplib::Request& in);

  mutable std::mutex mutex;  // guards the five below
  std::vector<LoggedRequest> requestLog;
  std::map<std::string, Handler> handlers;
  std::map<std::string, ResourceHandler> resourceHandlers;
  std::map<std::string, DemoFault> faults;
  SmsListener smsListener;

  std::unique_ptr<httplib::Server> http;
  std::thread loop;
  int port = -1;
  bool loopEnded = false;  // under stopMutex

  // Also guards the loading's state below; stopSignal tells of its end as well.
  mutable std::mutex stopMutex;
  mutable std::condition_variable stopSignal;
  bool stopping = false;

  enum class Loading { Running, Done, Failed };
  Loading loading = Loading::Running;
  std::string loadProblem;
  // The thread that loads, which must not wait for itself; none once it is done.
  std::thread::id loader;
  std::thread loaderThread;

  // Last, so it is saved and gone before what its snapshots read.
  std::unique_ptr<DemoServerState> state;
};

void DemoServer::Impl::awaitLoaded() const {
  std::unique_lock lock(stopMutex);
  if (std::this_thread::get_id() == loader) return;
  stopSignal.wait(lock, [this] { return loading != Loading::Running; });
  if (loading == Loading::Failed) throw std::runtime_error("the demo server has no data: " + loadProblem);
}

bool DemoServer::Impl::awaitLoadingEnd() {
  std::unique_lock lock(stopMutex);
  stopSignal.wait(lock, [this] { return loading != Loading::Running; });
  return loading == Loading::Done;
}

void DemoServer::Impl::finishLoading(std::optional<std::string> problem) {
  {
    std::lock_guard lock(stopMutex);
    loading = problem ? Loading::Failed : Loading::Done;
    loadProblem = problem.value_or("");
    loader = std::thread::id();
  }
  stopSignal.notify_all();
}

std::optional<DemoFault> DemoServer::Impl::faultOf(const std::string& path) const {
  std::lock_guard lock(mutex);
  auto it = faults.find(path);
  if (it == faults.end()) return std::nullopt;
  return it->second;
}

void DemoServer::Impl::wait(fnd::Seconds delay) {
  std::unique_lock lock(stopMutex);
  stopSignal.wait_for(lock, std::chrono::duration_cast<std::chrono::microseconds>(delay),
                      [this] { return stopping; });
}

void DemoServer::Impl::record(const httplib::Request& in) {
  std::string problem;
  auto request = DemoRequest::parse(in.method, in.path, rawQueryOf(in), in.body, problem);
  LoggedRequest entry{in.method, in.path, fnd::Json::object(), nullptr};
  if (request) {
    for (const auto& [key, value] : request->pairs) entry.query[key] = value;
    entry.query = masked(entry.query);
    entry.body = masked(request->body);
  }
  std::lock_guard lock(mutex);
  requestLog.push_back(std::move(entry));
}

bool DemoServer::Impl::dropsOrDelays(const httplib::Request& in,
                                     const std::optional<DemoFault>& fault) {
  if (fault && fault->kind == DemoFault::Kind::Drop) {
    logLine(in.method + " " + in.path + " -> dropped");
    shutDownConnection(in.local_port, in.remote_port);
    return true;
  }
  if (fault && fault->kind == DemoFault::Kind::Slow) wait(fault->delay);
  return false;
}

DemoServer::ResourceHandler DemoServer::Impl::resourceHandlerOf(const std::string& path) const {
  std::lock_guard lock(mutex);
  const ResourceHandler* found = nullptr;
  std::size_t foundLength = 0;
  for (const auto& [route, handler] : resourceHandlers) {
    const bool matches = route.ends_with("/") ? path.starts_with(route) && path.size() > route.size()
                                              : path == route;
    if (matches && route.size() >= foundLength) {
      found = &handler;
      foundLength = route.size();
    }
  }
  return found ? *found : ResourceHandler();
}

void DemoServer::Impl::serveResource(const httplib::Request& in, httplib::Response& out,
                                     const ResourceHandler& handler) {
  DemoResourceRequest request{in.method, in.path, {}, {}, {}};
  for (const auto& [key, value] : in.params) request.query.emplace(key, value);
  for (const auto& [name, part] : in.files) {
    if (part.filename.empty()) {
      request.fields.emplace(name, part.content);
    } else {
      request.files.emplace(name, DemoResourceRequest::File{part.filename, part.content_type, part.content});
    }
  }
  {
    LoggedRequest entry{in.method, in.path, fnd::Json::object(), nullptr};
    for (const auto& [key, value] : request.query) entry.query[key] = value;
    entry.query = masked(entry.query);
    if (!request.fields.empty()) {
      fnd::Json fields = fnd::Json::object();
      for (const auto& [key, value] : request.fields) fields[key] = value;
      entry.body = masked(fields);
    }
    std::lock_guard lock(mutex);
    requestLog.push_back(std::move(entry));
  }

  const auto fault = faultOf(in.path);
  if (dropsOrDelays(in, fault)) return;
  if (fault && fault->kind == DemoFault::Kind::Code) {
    // An API refusal where bytes were expected.
    DemoReply reply = DemoReply::error(fault->serverCode, fault->message);
    out.status = reply.status;
    out.set_content(reply.body, kContentType);
    logLine(in.method + " " + in.path + " -> code " + std::to_string(fault->serverCode));
    return;
  }
  DemoResource resource;
  try {
    resource = handler(request);
  } catch (const std::exception& e) {
    logLine(in.method + " " + in.path + " failed: " + e.what());
    resource = DemoResource{500, "text/plain; charset=utf-8", "internal error"};
  }
  if (fault && fault->kind == DemoFault::Kind::Malformed) {
    // Cut short, as a broken transfer would leave it.
    resource.body.resize(resource.body.size() / 2);
  }
  if (fault && fault->kind == DemoFault::Kind::Status) resource.status = fault->httpStatus;
  logLine(in.method + " " + in.path + " -> HTTP " + std::to_string(resource.status));
  out.status = resource.status;
  // Players ask for byte ranges; httplib cuts the body to the range, the status is ours.
  if (resource.status == 200 && !in.ranges.empty()) out.status = 206;
  out.set_content(resource.body, resource.contentType);
}

void DemoServer::Impl::serve(const httplib::Request& in, httplib::Response& out) {
  if (!awaitLoadingEnd()) {
    logLine(in.method + " " + in.path + " refused: the demo data is not loaded");
    DemoReply reply = DemoReply::error(DemoReply::kInternalError, "服务器内部错误");
    out.status = 503;
    out.set_content(reply.body, kContentType);
    return;
  }
  if (auto resource = resourceHandlerOf(in.path)) {
    serveResource(in, out, resource);
    return;
  }
  record(in);
  const auto fault = faultOf(in.path);
  if (dropsOrDelays(in, fault)) return;
  if (fault && fault->kind == DemoFault::Kind::Malformed) {
    logLine(in.method + " " + in.path + " -> malformed");
    out.status = 200;
    out.set_content(kMalformedBody, kContentType);
    return;
  }

  DemoReply reply = answer(in, fault);
  // An answer goes out only once the change it tells of is saved; one whose write failed has
  // been undone, so it is answered as the server's failure.
  if (state && !state->awaitSaveOfThisThread()) reply = internalError();
  if (fault && fault->kind == DemoFault::Kind::Status) reply.status = fault->httpStatus;
  logLine(in.method + " " + in.path + " -> HTTP " + std::to_string(reply.status));
  out.status = reply.status;
  out.set_content(reply.body, kContentType);
}

DemoReply DemoServer::Impl::answer(const httplib::Request& in,
                                   const std::optional<DemoFault>& fault) {
  std::string problem;
  auto request = DemoRequest::parse(in.method, in.path, rawQueryOf(in), in.body, problem);
  if (!request) {
    logLine(in.method + " " + in.path + " refused: " + problem);
    return DemoReply::error(DemoReply::kBadParameters, "参数错误");
  }
  if (auto refusal = verifier.check(*request)) {
    logLine(in.method + " " + in.path + " refused: " + refusal->reason);
    return refusal->reply;
  }
  if (fault && fault->kind == DemoFault::Kind::Code) {
    return DemoReply::error(fault->serverCode, fault->message);
  }

  Handler handler;
  {
    std::lock_guard lock(mutex);
    auto it = handlers.find(request->path);
    if (it != handlers.end()) handler = it->second;
  }
  if (!handler) {
    DemoReply reply = DemoReply::error(DemoReply::kUnknownPath, "接口不存在");
    reply.status = 404;
    return reply;
  }
  try {
    // A write, or the undoing of one that failed, never sees a change half made.
    std::shared_lock<std::shared_mutex> changing;
    if (state) changing = state->holdForChange();
    return handler(*request);
  } catch (const std::exception& e) {
    logLine(in.method + " " + in.path + " failed: " + e.what());
    return internalError();
  }
}

DemoReply DemoServer::Impl::internalError() {
  DemoReply reply = DemoReply::error(DemoReply::kInternalError, "服务器内部错误");
  reply.status = 500;
  return reply;
}

DemoServer::DemoServer(Options options) : DemoServer(std::move(options), LoadLater{}) {
  if (std::string error; !claimStateFolder(error)) throw std::runtime_error(error);
  impl_->loader = std::this_thread::get_id();
  load();
  impl_->finishLoading(std::nullopt);
}

DemoServer::DemoServer(Options options, LoadLater) : impl_(std::make_unique<Impl>(std::move(options))) {}

std::unique_ptr<DemoServer> DemoServer::startLoading(Options options, std::string& error, int port) {
  std::unique_ptr<DemoServer> server(new DemoServer(std::move(options), LoadLater{}));
  if (!server->claimStateFolder(error)) return nullptr;
  if (server->bindPort(port) < 0) {
    error = port == 0 ? "no free port on " + std::string(kHost)
                      : "cannot bind " + std::string(kHost) + ":" + std::to_string(port);
    return nullptr;
  }
  // The caller pays for one new thread only: the loop's comes from this one.
  server->impl_->loaderThread = std::thread([self = server.get()] {
    {
      std::lock_guard lock(self->impl_->stopMutex);
      self->impl_->loader = std::this_thread::get_id();
    }
    self->startLoop();
    std::optional<std::string> problem;
    try {
      self->load();
    } catch (const std::exception& e) {
      problem = e.what();
      logLine("cannot load the demo data: " + *problem);
    }
    self->impl_->finishLoading(std::move(problem));
  });
  return server;
}

std::optional<std::string> DemoServer::waitUntilLoaded() {
  if (impl_->awaitLoadingEnd()) return std::nullopt;
  std::lock_guard lock(impl_->stopMutex);
  return impl_->loadProblem;
}

void DemoServer::load() {
  impl_->data = std::make_unique<const DemoData>(impl_->dataFolder);
  makeStateHolders();
  restoreState();
  addAppPaths(*this);
  addAccountPaths(*this);
  addDevicePaths(*this);
  addProfilePaths(*this);
  addPasswordAndFeedbackPaths(*this);
  addFeedPaths(*this);
  addStudyPaths(*this);
  addChildrenPaths(*this);
  addLearningCenterPaths(*this);
  addVideoPaths(*this);
  addQuestionPaths(*this);
}

void DemoServer::makeStateHolders() {
  impl_->accounts = std::make_unique<DemoAccounts>(
      impl_->data->contains("account") ? impl_->data->at("account") : fnd::Json(),
      [this](const std::string& mobile, const std::string& text) { sendSms(mobile, text); });
  impl_->accounts->setResourceBase([this] { return baseURL(); });
  impl_->profile = std::make_unique<DemoProfile>(*impl_->accounts, [this] { return baseURL(); });
  impl_->feedback = std::make_unique<DemoFeedback>(*impl_->accounts);
  fnd::Json feedSeed = impl_->data->contains("feed") ? impl_->data->at("feed") : fnd::Json();
  if (impl_->largeFeedStatuses > 0) feedSeed = DemoFeed::withLargeFeed(std::move(feedSeed), impl_->largeFeedStatuses);
  impl_->feed = std::make_unique<DemoFeed>(feedSeed, *impl_->accounts, [this] { return baseURL(); });
}

bool DemoServer::claimStateFolder(std::string& error) {
  if (!impl_->stateFolder) return true;
  impl_->state = DemoServerState::claim(*impl_->stateFolder, error);
  return impl_->state != nullptr;
}

void DemoServer::restoreState() {
  if (!impl_->state) return;
  DemoServerState& state = *impl_->state;
  const fnd::Json saved = state.read();
  if (!saved.empty()) {
    try {
      impl_->accounts->restore(saved.at("accounts"));
      impl_->feed->restore(saved.at("feed"));
    } catch (const std::exception& e) {
      state.setAside(e.what());
      makeStateHolders();
    }
  }
  impl_->profile->keepFilesIn(state.folder() / "files");
  impl_->accounts->setChangeListener([&state] { state.changed(); });
  impl_->feed->setChangeListener([&state] { state.changed(); });
  state.startSaving(
      [impl = impl_.get()] {
        return fnd::Json{{"accounts", impl->accounts->state()}, {"feed", impl->feed->state()}};
      },
      [impl = impl_.get()](const fnd::Json& saved) {
        impl->accounts->restore(saved.at("accounts"));
        impl->feed->restore(saved.at("feed"));
      });
}

DemoServer::DemoServer() : DemoServer(Options{}) {}

DemoServer::~DemoServer() { stop(); }

int DemoServer::start(int port) {
  int bound = bindPort(port);
  if (bound >= 0) startLoop();
  return bound;
}

int DemoServer::bindPort(int port) {
  if (impl_->http) return -1;
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = false;
  }
  auto http = std::make_unique<httplib::Server>();
  auto serve = [impl = impl_.get()](const httplib::Request& in, httplib::Response& out) {
    impl->serve(in, out);
  };
  // The library's default also sets SO_REUSEPORT, which lets a second server bind the same
  // port and take a share of the connections; a port in use must fail to bind instead.
  socket_t listening = INVALID_SOCKET;
  http->set_socket_options([&listening](socket_t sock) {
    int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    listening = sock;
  });
  // One request per connection: a kept-alive connection holds stop() for the library's
  // whole keep-alive time-out, and a local demo server gains nothing from reuse.
  http->set_keep_alive_max_count(1);
  http->Get(".*", serve);
  http->Post(".*", serve);

  int bound =
      port == 0 ? http->bind_to_any_port(kHost) : (http->bind_to_port(kHost, port) ? port : -1);
  if (bound < 0) {
    logLine("cannot bind " + std::string(kHost) + ":" + std::to_string(port));
    return -1;
  }
  // The library listens with a backlog of 5: clients that connect at once beyond what its
  // loop has taken were turned away (their connection waited for a resent SYN, or was reset).
  // Listening again on the bound socket sets the backlog.
  ::listen(listening, kListenBacklog);
  impl_->http = std::move(http);
  impl_->port = bound;
  impl_->loopEnded = false;
  return bound;
}

void DemoServer::startLoop() {
  impl_->loop = std::thread([impl = impl_.get()] {
    impl->http->listen_after_bind();
    std::lock_guard lock(impl->stopMutex);
    impl->loopEnded = true;
    impl->stopSignal.notify_all();
  });
}

void DemoServer::stop() { stopBy(std::nullopt); }

bool DemoServer::stop(std::chrono::steady_clock::time_point deadline) { return stopBy(deadline); }

bool DemoServer::stopBy(std::optional<std::chrono::steady_clock::time_point> deadline) {
  // The loading reads files and ends soon; it starts the loop that stopServing ends.
  if (impl_->loaderThread.joinable()) {
    std::unique_lock lock(impl_->stopMutex);
    const auto loaded = [this] { return impl_->loading != Impl::Loading::Running; };
    if (!deadline) {
      impl_->stopSignal.wait(lock, loaded);
    } else if (!impl_->stopSignal.wait_until(lock, *deadline, loaded)) {
      return false;
    }
    lock.unlock();
    impl_->loaderThread.join();
  }
  if (!stopServing(deadline)) return false;
  if (!impl_->state) return true;
  if (!deadline) {
    impl_->state->flush();
    return true;
  }
  return impl_->state->flush(*deadline);
}

bool DemoServer::stopServing(std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!impl_->http) return true;
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = true;
  }
  impl_->stopSignal.notify_all();
  // The library's stop() does nothing until its loop has begun, which may still be ahead
  // of a server stopped right after start(): ask again until the loop has ended. The loop
  // ends once the requests in progress have.
  std::unique_lock lock(impl_->stopMutex);
  while (!impl_->loopEnded) {
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
    lock.unlock();
    impl_->http->stop();
    lock.lock();
    impl_->stopSignal.wait_for(lock, std::chrono::milliseconds(5),
                               [this] { return impl_->loopEnded; });
  }
  lock.unlock();
  impl_->loop.join();
  impl_->http.reset();
  impl_->port = -1;
  return true;
}

int DemoServer::port() const { return impl_->port; }

std::string DemoServer::baseURL() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port);
}

void DemoServer::handle(const std::string& path, Handler handler) {
  impl_->awaitLoaded();
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[path] = std::move(handler);
}

void DemoServer::setFault(const std::string& path, DemoFault fault) {
  impl_->awaitLoaded();
  std::lock_guard lock(impl_->mutex);
  impl_->faults.insert_or_assign(path, std::move(fault));
}

void DemoServer::setDefaultFault(const std::string& path, DemoFault fault) {
  impl_->awaitLoaded();
  std::lock_guard lock(impl_->mutex);
  impl_->faults.emplace(path, std::move(fault));
}

void DemoServer::clearFault(const std::string& path) {
  impl_->awaitLoaded();
  std::lock_guard lock(impl_->mutex);
  impl_->faults.erase(path);
}

void DemoServer::handleResource(const std::string& route, ResourceHandler handler) {
  impl_->awaitLoaded();
  std::lock_guard lock(impl_->mutex);
  impl_->resourceHandlers[route] = std::move(handler);
}

const DemoData& DemoServer::data() const {
  impl_->awaitLoaded();
  return *impl_->data;
}

DemoProfile& DemoServer::profile() {
  impl_->awaitLoaded();
  return *impl_->profile;
}

DemoFeed& DemoServer::feed() {
  impl_->awaitLoaded();
  return *impl_->feed;
}

DemoAccounts& DemoServer::accounts() {
  impl_->awaitLoaded();
  return *impl_->accounts;
}

DemoDevices& DemoServer::devices() {
  impl_->awaitLoaded();
  return impl_->devices;
}

DemoFeedback& DemoServer::feedback() {
  impl_->awaitLoaded();
  return *impl_->feedback;
}

DemoRecordPictures& DemoServer::recordPictures() {
  impl_->awaitLoaded();
  return impl_->recordPictures;
}

void DemoServer::pause(fnd::Seconds delay) { impl_->wait(delay); }

std::vector<DemoServer::LoggedRequest> DemoServer::requestLog() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requestLog;
}

void DemoServer::clearRequestLog() {
  std::lock_guard lock(impl_->mutex);
  impl_->requestLog.clear();
}

bool DemoServer::isSecretKey(const std::string& key) {
  if (fnd::isSecretKey(key)) return true;
  // SMS codes: "code", "vcode", "smsCode"...
  std::string lower = key;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "code") == 0;
}

void DemoServer::sendSms(const std::string& mobile, const std::string& text) {
  logLine("SMS to " + mobile + ": " + text);
  SmsListener listener;
  {
    std::lock_guard lock(impl_->mutex);
    listener = impl_->smsListener;
  }
  if (listener) listener(mobile, text);
}

void DemoServer::setSmsListener(SmsListener listener) {
  std::lock_guard lock(impl_->mutex);
  impl_->smsListener = std::move(listener);
}
