// quillor-demo-server: the app's API on 127.0.0.1 with demo data, for the simulator and
// for trying the app by hand.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/demo-server/DemoServer.h"

namespace {

// Written to standard output on --help, and to standard error after every argument error.
constexpr const char* kUsage =
    "usage: quillor-demo-server [--port N] [--data DIR] [--large-feed N] [--fault PATH=KIND]...\n"
    "                           [--help]\n"
    "\n"
    "  --port N           listen on 127.0.0.1:N (default: a free port)\n"
    "  --data DIR         read the demo data from DIR (default: the shipped data)\n"
    "  --large-feed N     the class feed holds N made statuses (1 to 100000) in place of the\n"
    "                     data's, for benchmarks and tests of a long feed: unique texts, a few\n"
    "                     likes and comments, pictures taking turns at 750x500 (JPEG),\n"
    "                     1080x1440 (PNG), 2000x3000 (JPEG) and 300x900 (JPEG)\n"
    "  --fault PATH=KIND  make PATH misbehave; repeatable. KIND is one of\n"
    "                       slow:SECONDS      answer after a delay\n"
    "                       code:NNNNN[:msg]  answer with that server code\n"
    "                       malformed         answer text that is not JSON\n"
    "                       drop              close the connection without an answer\n"
    "                       status:NNN        answer with that HTTP status\n"
    "\n"
    "Example: sign-ins answer after 5 seconds and the class feed is refused with code 10000;\n"
    "the simulator then talks to this server:\n"
    "  quillor-demo-server --port 8360 --fault /parent/user/login=slow:5 \\\n"
    "                      --fault /parent/fragment/get-list=code:10000\n"
    "  quillor-sim --fresh --server http://127.0.0.1:8360\n"
    "\n"
    "The signing salts come from the project's settings (QUILLOR_SETTINGS_FILE,\n"
    "QUILLOR_QUERY_SALT, QUILLOR_BODY_SALT). SMS codes are printed to standard error.\n";

// Exit status 2 marks a usage error; failures to build or start the server return 1.
int fail(const std::string& message) {
  std::fprintf(stderr, "quillor-demo-server: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Decimal digits, at most six.
std::optional<int> readCount(std::string_view text) {
  // At most six digits keeps the value at or below 999999, so the int cannot overflow. Signs,
  // spaces and the empty string are refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  return count;
}

std::optional<int> readPort(std::string_view text) {
  // Five digits at most, then the range: "08080" gives 8080, "70000" fails the range and "065535"
  // fails the length. Port 0 is accepted and asks for a free port.
  auto port = text.size() <= 5 ? readCount(text) : std::nullopt;
  if (!port || *port > 65535) return std::nullopt;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before the server's threads start, so only the wait below takes them. A shell
  // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that hangs up mid-reply must not end the server.
  std::signal(SIGPIPE, SIG_IGN);

  int port = 0;
  // These defaults apply when the option is absent; port 0 lets start pick a free port.
  std::filesystem::path dataFolder = DemoData::defaultFolder();
  std::map<std::string, DemoFault> faults;
  int largeFeedStatuses = 0;
  // Options are read left to right, so a later --port, --data or --large-feed replaces an earlier
  // one.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // next consumes the following argument by advancing i, so the loop skips it. At the end of
    // argv it gives nullopt and the option fails.
    auto next = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--port") {
      auto value = next();
      auto parsed = value ? readPort(*value) : std::nullopt;
      if (!parsed) return fail("--port needs a port number from 0 to 65535");
      port = *parsed;
    } else if (arg == "--data") {
      auto value = next();
      if (!value) return fail("--data needs a folder");
      dataFolder = std::string(*value);
    } else if (arg == "--large-feed") {
      auto value = next();
      auto parsed = value ? readCount(*value) : std::nullopt;
      if (!parsed || *parsed < 1 || *parsed > 100000) return fail("--large-feed needs a count from 1 to 100000");
      largeFeedStatuses = *parsed;
    } else if (arg == "--fault") {
      auto value = next();
      if (!value) return fail("--fault needs PATH=KIND");
      std::string error;
      auto fault = DemoFault::parse(*value, error);
      if (!fault) return fail("--fault " + std::string(*value) + ": " + error);
      // insert_or_assign keeps only the last fault given for a path.
      faults.insert_or_assign(fault->path, fault->fault);
    } else {
      return fail("unknown argument " + std::string(arg));
    }
  }

  std::unique_ptr<DemoServer> server;
  // Any exception from building the server ends the run with status 1 before anything listens.
  try {
    DemoServer::Options options;
    options.dataFolder = dataFolder;
    options.faults = std::move(faults);
    options.largeFeedStatuses = largeFeedStatuses;
    server = std::make_unique<DemoServer>(std::move(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillor-demo-server: %s\n", e.what());
    return 1;
  }
  // A negative result means failure. When port is 0, the error shows 0 rather than the port that
  // was tried.
  int bound = server->start(port);
  if (bound < 0) {
    std::fprintf(stderr, "quillor-demo-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // baseURL is printed rather than port, since port may be 0.
  std::printf("listening on %s\n", server->baseURL().c_str());
  // Flushed so that a script reading standard output through a pipe sees the line at once.
  std::fflush(stdout);

  int received = 0;
  // Blocks until SIGINT or SIGTERM arrives. The received signal is not examined: both stop the
  // server the same way.
  sigwait(&stopSignals, &received);
  server->stop();
  return 0;
}
