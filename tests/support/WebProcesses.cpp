/*
 * Scans every numeric /proc entry, recording each process's parent and picking those named with
 * the kernel's truncated web process name. It then sends SIGKILL to each picked process whose
 * parent chain reaches this process.
 */
#include "tests/support/WebProcesses.h"

#include "tests/support/ProcFile.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qltest {

int killWebProcesses() {
  namespace fs = std::filesystem;
  std::map<pid_t, pid_t> parentOf;
  std::vector<pid_t> webProcesses;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = readProcFile(entry.path() / "stat");
    // "PID (COMMAND) STATE PPID ...": the command may hold blanks and parentheses.
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    // Steps past the state field to the parent: in "12 (x) S 7 …", the search from the state
    // letter finds the blank before 7.
    parentOf[pid] = std::atoi(stat.c_str() + stat.find(' ', close + 2) + 1);
    // The kernel keeps 15 characters of the command's name.
    if (stat.substr(open + 1, close - open - 1) == "WebKitWebProces") webProcesses.push_back(pid);
  }
  int killed = 0;
  for (pid_t pid : webProcesses) {
    pid_t ancestor = pid;
    while (ancestor > 1 && ancestor != ::getpid()) ancestor = parentOf.count(ancestor) ? parentOf[ancestor] : 0;
    if (ancestor == ::getpid() && ::kill(pid, SIGKILL) == 0) ++killed;
  }
  return killed;
}

}  // namespace qltest
