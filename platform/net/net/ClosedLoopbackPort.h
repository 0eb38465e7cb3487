#pragma once
// For tests: a loopback port nobody listens on, so a connection to it is refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

// The port stays bound by a socket of this process that never listens, until this goes or
// release() frees it: a port only found free and closed again could meanwhile be taken by a
// server of another test process (a second test run beside this one), which would answer.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort() {
    // Not inherited: a child (the web engine's processes) would keep the port bound after release().
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ClosedLoopbackPort() { release(); }
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  int port() const { return port_; }
  // Frees the port for the test's own server to take.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace net
