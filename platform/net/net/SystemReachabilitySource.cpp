/*
 * Reads reachability from the Linux machine itself. Loopback names are local and direct; any other
 * host counts as reachable when a non-loopback interface is up, running and holds an IPv4 or IPv6
 * address and a non-loopback default route exists. Flags are computed afresh on each call, while a
 * netlink socket subscribed to link, address and route events signals possible changes through
 * notifyChange from a detached thread.
 */
#include "net/SystemReachabilitySource.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace net {
namespace {

bool isLoopbackHost(const std::string& host) {
  // Only textual matches: "localhost", anything starting "127.", and ::1 with or without brackets;
  // names are not resolved, so every other host gets the same default-route answer.
  return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]";
}

bool hasUpInterfaceWithAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // Stops at the first match; entries without an address or on loopback are skipped.
  for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
    if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(it->ifa_flags & IFF_UP) || !(it->ifa_flags & IFF_RUNNING)) continue;
    found = it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6;
  }
  // The list is freed on each path after getifaddrs succeeds.
  freeifaddrs(list);
  return found;
}

bool hasDefaultRoute() {
  std::ifstream v4("/proc/net/route");
  std::string line;
  // The first line of /proc/net/route is a column header.
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway;
    unsigned flags = 0;
    // Columns are Iface, Destination, Gateway and Flags; destination and flags are hex, and flag
    // bit 0x1 marks the route as up.
    fields >> iface >> destination >> gateway >> std::hex >> flags;
    // A default route has destination 00000000; routes on lo are ignored.
    if (destination == "00000000" && (flags & 0x1) && iface != "lo") return true;
  }
  // ipv6_route has no header; its fields are destination, prefix length, source, source prefix,
  // next hop, metric, refcount, use, flags and device.
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, ref, use, flags, iface;
    fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> ref >> use >>
        flags >> iface;
    // A ::/0 route: 32 zero hex digits with prefix length 00, up (bit 0x1) and not on lo.
    if (destination == std::string(32, '0') && prefix == "00" && iface != "lo" &&
        (std::stoul(flags, nullptr, 16) & 0x1)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<SystemReachabilitySource> SystemReachabilitySource::shared() {
  // Made once, so the constructor's watchKernel runs once from here.
  static std::shared_ptr<SystemReachabilitySource> source(new SystemReachabilitySource());
  return source;
}

SystemReachabilitySource::SystemReachabilitySource() { watchKernel(); }

std::optional<ReachabilityFlags> SystemReachabilitySource::flagsFor(const std::string& host) {
  if (isLoopbackHost(host)) {
    // Loopback is answered before interfaces are looked at.
    return kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect;
  }
  if (hasUpInterfaceWithAddress() && hasDefaultRoute()) return kReachabilityReachable;
  // Never nullopt: failing to read interfaces or routes reads as 0, not as unreadable.
  return ReachabilityFlags{0};
}

void SystemReachabilitySource::watchKernel() {
  int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) return;  // no routing socket here: flags are still read on demand
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  // Subscribes to link, IPv4 and IPv6 address, and IPv4 and IPv6 route groups, so each kind of
  // change wakes the thread.
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                      RTMGRP_IPV6_ROUTE;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return;
  }
  // The source lives for the process (shared()), and so does its listening thread.
  std::thread([this, fd] {
    char buffer[8192];
    for (;;) {
      // Message contents are not parsed: any message means the network may have changed, and
      // observers read the flags again themselves.
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      // EINTR and ENOBUFS (the kernel dropped messages) still notify, since changes may have been
      // lost; any other error ends the thread.
      if (n < 0 && errno != EINTR && errno != ENOBUFS) return;
      notifyChange();
    }
  }).detach();
}

}  // namespace net
