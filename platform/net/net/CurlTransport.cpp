/*
 * Moves HTTP requests through libcurl on one background thread. start() wraps a request in a
 * CurlTask and queues it on the process-wide Worker. The Worker's thread sets up an easy handle
 * for each queued task in begin(), drives all of them through one multi handle, and stops those
 * cancelled or timed out. When a transfer ends, finish() reads the status and final URL, hands the
 * transfer's cookie changes to CookieStore and frees the handle. complete() then settles a
 * download's temporary file and calls the completion handler on that thread, while the header,
 * body and transfer-info callbacks fill the task's response as data arrives.
 */
#include "net/CurlTransport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "fnd/StorageEpoch.h"
#include "net/CookieStore.h"
#include "net/CurlLibrary.h"
#include "net/NetError.h"

namespace net {
namespace {

using SteadyClock = std::chrono::steady_clock;

class Worker;

// The fields above the worker-thread comment are set by start() on the caller's thread;
// cancelRequested is the only one another thread writes afterwards, which is why it is atomic.
struct CurlTask final : Transport::Task {
  CurlTask(Worker& w, HttpRequest r, Transport::Handlers h, std::string ca)
      : worker(w), request(std::move(r)), handlers(std::move(h)), caFile(std::move(ca)) {}
  void cancel() override;

  Worker& worker;
  HttpRequest request;
  Transport::Handlers handlers;
  std::string caFile;
  std::atomic<bool> cancelRequested{false};
  // What its cookie changes are kept under, from its start.
  std::shared_ptr<const fnd::StorageEpoch> epoch = fnd::StorageEpoch::current();

  // Owned by the worker thread from here on.
  CURL* easy = nullptr;
  // Kept until finish(): libcurl reads the header list during the transfer and does not copy it.
  curl_slist* headerList = nullptr;
  HttpResponse response;
  // Set only for a download; when set, onBody writes to it instead of the in-memory body.
  FILE* file = nullptr;
  std::string tempPath;
  // The jar it started from.
  std::vector<std::string> cookiesBefore;
  std::int64_t received = 0;
  // The transfer counters last seen by onTransfer; a change in either counts as activity for the
  // idle time-out.
  curl_off_t lastUp = 0, lastDown = 0;
  SteadyClock::time_point started;
  SteadyClock::time_point lastActivity;
  // Marks that the in-memory body would have passed request.maxBodyBytes, so the failed transfer
  // is reported as too long and not as a write error.
  bool tooLong = false;
  // libcurl writes a readable message here when a transfer fails; a zero first byte means it wrote
  // none, and the generic text for the code is used instead.
  char errorText[CURL_ERROR_SIZE] = {};
};

// Several libcurl results share one code; for example, a failed send, a failed receive, an empty
// reply and a partial file all count as a lost connection.
NetErrorCode codeFor(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return kErrorTimedOut;
    case CURLE_COULDNT_CONNECT: return kErrorCannotConnectToHost;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kErrorCannotFindHost;
    case CURLE_URL_MALFORMAT: return kErrorBadURL;
    case CURLE_UNSUPPORTED_PROTOCOL: return kErrorUnsupportedURL;
    case CURLE_TOO_MANY_REDIRECTS: return kErrorTooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR: return kErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return kErrorServerCertificateUntrusted;
    case CURLE_WRITE_ERROR: return kErrorCannotWriteToFile;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return kErrorNetworkConnectionLost;
    default: return kErrorUnknown;
  }
}

// Called once for each header line, status lines included; returning n tells libcurl the whole
// line was taken, and any other value would fail the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& task = *static_cast<CurlTask*>(user);
  std::size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    task.response.headers.clear();  // a new response: after a redirect or an interim 1xx
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    // Only leading spaces and tabs of the value are trimmed; "Content-Type:  text/html" gives the
    // pair ("Content-Type", "text/html").
    value.erase(0, value.find_first_not_of(" \t"));
    task.response.headers.emplace_back(line.substr(0, colon), value);
  }
  return n;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& task = *static_cast<CurlTask*>(user);
  std::size_t n = size * count;
  if (task.file) {
    // Returning 0 makes libcurl stop with a write error, which codeFor turns into
    // kErrorCannotWriteToFile.
    if (std::fwrite(data, 1, n, task.file) != n) return 0;
  } else {
    // Compared with the room left, so the sum is never formed: with maxBodyBytes 10 and 8 bytes
    // held, a 3-byte chunk fails and a 2-byte chunk is appended.
    if (n > task.request.maxBodyBytes - task.response.body.size()) {
      task.tooLong = true;
      return CURL_WRITEFUNC_ERROR;
    }
    task.response.body.append(data, n);
  }
  task.received += static_cast<std::int64_t>(n);
  if (task.handlers.progress) {
    curl_off_t expected = -1;
    // expected stays -1 when libcurl does not know the length, as with a response that has no
    // Content-Length; the handler runs on the worker thread.
    curl().easyGetinfo(task.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    task.handlers.progress(task.received, expected);
  }
  return n;
}

int onTransfer(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto& task = *static_cast<CurlTask*>(user);
  if (down != task.lastDown || up != task.lastUp) {
    task.lastDown = down;
    task.lastUp = up;
    task.lastActivity = SteadyClock::now();
  }
  // Returning 0 lets the transfer go on; cancellation and time-outs are handled by the worker
  // loop, not here.
  return 0;
}

class Worker {
 public:
  Worker() {
    multi_ = curl().multiInit();
    // The detached thread uses this Worker for ever; worker() never destroys it, so the pointer
    // stays valid.
    std::thread([this] { run(); }).detach();
  }

  void add(std::shared_ptr<CurlTask> task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(task));
    }
    // Interrupts multiPoll, so the new task starts without waiting out the poll time-out.
    wake();
  }

  void wake() { curl().multiWakeup(multi_); }

 private:
  void run() {
    for (;;) {
      std::vector<std::shared_ptr<CurlTask>> incoming;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping under the lock keeps it held only briefly; begin() runs unlocked, so callers of
        // start() do not wait on handle setup.
        incoming.swap(incoming_);
      }
      for (auto& task : incoming) begin(std::move(task));

      auto now = SteadyClock::now();
      // Collected first and finished after the walk, because finish() erases from active_ and
      // would invalidate the iterator in use.
      std::vector<std::pair<CurlTask*, NetErrorCode>> stopped;
      for (auto& [easy, task] : active_) {
        if (task->cancelRequested) {
          stopped.emplace_back(task.get(), kErrorCancelled);
        } else if (now - task->lastActivity > task->request.timeout ||
                   (hasDeadline(*task) && now - task->started > task->request.timeout)) {
          stopped.emplace_back(task.get(), kErrorTimedOut);
        }
      }
      for (auto [task, code] : stopped) finish(*task, makeNetError(code, task->request.url));

      int running = 0;
      // Does whatever work is ready on every handle without blocking.
      curl().multiPerform(multi_, &running);
      int queued = 0;
      while (CURLMsg* msg = curl().multiInfoRead(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active_.find(msg->easy_handle);
        // A handle no longer in active_ was already finished above, so it is skipped and no task
        // is finished twice.
        if (it == active_.end()) continue;
        CurlTask& task = *it->second;
        CURLcode result = msg->data.result;
        if (result == CURLE_OK) {
          finish(task, std::nullopt);
        } else if (task.tooLong) {
          finish(task, makeNetError(kErrorDataLengthExceedsMaximum, task.request.url));
        } else {
          finish(task, makeNetError(codeFor(result), task.request.url,
                                    task.errorText[0] ? task.errorText : curl().easyStrerror(result)));
        }
      }
      // Sleeps until a socket is ready, the soonest time-out is due, or add() or cancel() calls
      // wake().
      curl().multiPoll(multi_, nullptr, 0, pollTimeoutMs(), nullptr);
    }
  }

  // Downloads to a file may take long on a slow line as long as bytes keep coming.
  static bool hasDeadline(const CurlTask& task) { return task.request.downloadPath.empty(); }

  // Until the soonest time-out, so that time-outs fire on time.
  int pollTimeoutMs() const {
    // Waits at most one second, even with no transfer active.
    auto wait = std::chrono::milliseconds(1000);
    auto now = SteadyClock::now();
    for (const auto& [easy, task] : active_) {
      auto timeout = std::chrono::duration_cast<SteadyClock::duration>(task->request.timeout);
      auto due = task->lastActivity + timeout;
      if (hasDeadline(*task)) due = std::min(due, task->started + timeout);
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
      // Adding 1 ms makes the loop wake just after the due time, not just before it, and a due
      // time already past still yields a wait of at least 1 ms. For example, 2.4 ms left truncates
      // to 2, and the wait is 3.
      wait = std::min(wait, std::max(left + std::chrono::milliseconds(1), std::chrono::milliseconds(1)));
    }
    return static_cast<int>(wait.count());
  }

  void begin(std::shared_ptr<CurlTask> task) {
    const HttpRequest& request = task->request;
    task->started = task->lastActivity = SteadyClock::now();
    if (!request.downloadPath.empty()) {
      // mkstemp replaces the six X characters with a unique suffix and creates the file, so two
      // downloads to one path get separate files.
      std::string pattern = request.downloadPath + ".XXXXXX";
      int fd = mkstemp(pattern.data());
      if (fd < 0 || !(task->file = fdopen(fd, "wb"))) {
        if (fd >= 0) {
          close(fd);
          // Reached only when fdopen failed; the file mkstemp created is removed.
          unlink(pattern.c_str());
        }
        // The task never enters active_, so it is completed directly without going through
        // finish().
        complete(*task, makeNetError(kErrorCannotCreateFile, request.url));
        return;
      }
      task->tempPath = pattern;
    }

    CURL* easy = task->easy = curl().easyInit();
    curl().easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The query carries the sign-in token: a redirect never takes it from https to http.
    std::string scheme = request.url.substr(0, request.url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool secure = scheme == "https";
    curl().easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl().easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easySetopt(easy, CURLOPT_MAXREDIRS, 16L);
    curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!task->caFile.empty()) {
      curl().easySetopt(easy, CURLOPT_CAINFO, task->caFile.c_str());
      curl().easySetopt(easy, CURLOPT_CAPATH, nullptr);
      // Read at each transfer: libcurl keeps a file's certificates a day for its multi handle,
      // which every transport shares, so a later file of the same name would not be trusted.
      curl().easySetopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    }
    curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An empty string lets libcurl offer every encoding it supports and decode the body before
    // onBody sees it.
    curl().easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A jar of its own, copied from the shared one; what its answers change goes back at its end.
    curl().easySetopt(easy, CURLOPT_COOKIEFILE, "");
    // Taken at the start; keepCookies later compares it with the handle's jar to find what this
    // transfer changed.
    task->cookiesBefore = CookieStore::shared().cookieLines();
    for (const auto& line : task->cookiesBefore) curl().easySetopt(easy, CURLOPT_COOKIELIST, line.c_str());
    curl().easySetopt(easy, CURLOPT_ERRORBUFFER, task->errorText);
    curl().easySetopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl().easySetopt(easy, CURLOPT_HEADERDATA, task.get());
    curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl().easySetopt(easy, CURLOPT_WRITEDATA, task.get());
    curl().easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easySetopt(easy, CURLOPT_XFERINFOFUNCTION, onTransfer);
    curl().easySetopt(easy, CURLOPT_XFERINFODATA, task.get());
    curl().easySetopt(easy, CURLOPT_PRIVATE, task.get());

    for (const auto& [name, value] : request.headers) {
      // Each header is added as one "Name: value" line; the list is freed in finish().
      task->headerList = curl().slistAppend(task->headerList, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    task->headerList = curl().slistAppend(task->headerList, "Expect:");
    curl().easySetopt(easy, CURLOPT_HTTPHEADER, task->headerList);

    if (request.method == "GET") {
      curl().easySetopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      curl().easySetopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      // With a body set, libcurl sends POST by default; any other method name is sent as given,
      // with the body.
      if (request.method != "POST") curl().easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      // The size is set first so that libcurl copies exactly request.body.size() bytes, including
      // any zero bytes in the body.
      curl().easySetopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    curl().multiAddHandle(multi_, easy);
    // From here the worker thread holds the task through active_ until finish() takes it out.
    active_.emplace(easy, std::move(task));
  }

  void finish(CurlTask& task, fnd::OptionalError error) {
    auto it = active_.find(task.easy);
    // This copy keeps the task alive after erase, since the task reference refers to the object
    // active_ owned.
    std::shared_ptr<CurlTask> keep = it->second;
    active_.erase(it);
    // Removed from the multi handle before the easy handle is read and cleaned up.
    curl().multiRemoveHandle(multi_, task.easy);
    long status = 0;
    // status stays 0 when no response arrived.
    curl().easyGetinfo(task.easy, CURLINFO_RESPONSE_CODE, &status);
    task.response.statusCode = status;
    char* effective = nullptr;
    curl().easyGetinfo(task.easy, CURLINFO_EFFECTIVE_URL, &effective);
    task.response.url = effective ? effective : task.request.url;
    // Must come before easyCleanup, which discards the handle's jar.
    keepCookies(task);
    curl().easyCleanup(task.easy);
    task.easy = nullptr;
    curl().slistFreeAll(task.headerList);
    task.headerList = nullptr;
    // A failing fclose can mean buffered bytes were never written; it turns a success into a write
    // error but keeps any earlier error.
    if (task.file && std::fclose(task.file) != 0 && !error) {
      error = makeNetError(kErrorCannotWriteToFile, task.request.url);
    }
    task.file = nullptr;
    complete(task, std::move(error));
  }

  static void keepCookies(CurlTask& task) {
    curl_slist* list = nullptr;
    // When the jar cannot be read, the transfer's cookie changes are dropped.
    if (curl().easyGetinfo(task.easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
    std::vector<std::string> after;
    for (curl_slist* item = list; item; item = item->next) after.emplace_back(item->data);
    curl().slistFreeAll(list);
    // keepChanges ignores the changes when the epoch taken as the task was created has ended.
    CookieStore::shared().keepChanges(task.cookiesBefore, after, *task.epoch);
  }

  void complete(CurlTask& task, fnd::OptionalError error) {
    // Only a successful download hands its file to the caller; after an error, the partial file is
    // removed.
    if (!task.tempPath.empty()) {
      if (error) {
        unlink(task.tempPath.c_str());
      } else {
        task.response.downloadedFile = task.tempPath;
      }
    }
    // Moved out, and handlers cleared, before the call, so progress and completion are released
    // and completion cannot run twice.
    auto completion = std::move(task.handlers.completion);
    task.handlers = {};
    if (completion) completion(std::move(task.response), std::move(error));
  }

  CURLM* multi_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<CurlTask>> incoming_;
  std::map<CURL*, std::shared_ptr<CurlTask>> active_;
};

Worker& worker() {
  static Worker* w = new Worker();  // never destroyed: its thread runs for the process
  return *w;
}

void CurlTask::cancel() {
  // Only sets the flag; wake() makes the worker loop run at once, find the flag and finish the
  // task with kErrorCancelled.
  cancelRequested = true;
  worker.wake();
}

}  // namespace

std::shared_ptr<CurlTransport> CurlTransport::shared() {
  // One transport with no CA file, so its tasks leave CAINFO unset and use libcurl's default
  // certificates.
  static std::shared_ptr<CurlTransport> transport(new CurlTransport(""));
  return transport;
}

std::shared_ptr<CurlTransport> CurlTransport::trusting(std::string caFile) {
  // A new transport on each call; its tasks trust only caFile, with CAPATH cleared.
  return std::shared_ptr<CurlTransport>(new CurlTransport(std::move(caFile)));
}

std::shared_ptr<Transport::Task> CurlTransport::start(HttpRequest request, Handlers handlers) {
  // Each task copies the CA file name; every transport shares the one Worker and its multi handle.
  auto task = std::make_shared<CurlTask>(worker(), std::move(request), std::move(handlers), caFile_);
  worker().add(task);
  return task;
}

std::shared_ptr<Transport> defaultTransport() { return CurlTransport::shared(); }

}  // namespace net
