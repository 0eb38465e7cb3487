#pragma once
#include <cstdint>

namespace net {

// What is known of the route to a host, bit by bit, as the phone's reachability reports it.
using ReachabilityFlags = std::uint32_t;

inline constexpr ReachabilityFlags kReachabilityTransientConnection = 1u << 0;
inline constexpr ReachabilityFlags kReachabilityReachable = 1u << 1;
inline constexpr ReachabilityFlags kReachabilityConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags kReachabilityConnectionOnTraffic = 1u << 3;
inline constexpr ReachabilityFlags kReachabilityInterventionRequired = 1u << 4;
inline constexpr ReachabilityFlags kReachabilityConnectionOnDemand = 1u << 5;
inline constexpr ReachabilityFlags kReachabilityIsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags kReachabilityIsDirect = 1u << 17;
// The route goes over the cellular network.
inline constexpr ReachabilityFlags kReachabilityIsWWAN = 1u << 18;

}  // namespace net
