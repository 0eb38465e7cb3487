/*
 * Registers the device routes: one adds a push channel for the parent a token belongs to, and a
 * sign-out first drops that parent's devices and then hands the token to the accounts' own logout.
 */
#include "tools/demo-server/DevicePaths.h"

#include <nlohmann/json.hpp>

#include "tools/demo-server/DemoServer.h"

namespace {

// An unknown token gives the empty string, which both routes take to mean that no parent is signed
// in.
std::string mobileOfToken(DemoAccounts& accounts, const std::string& token) {
  auto user = accounts.userOfToken(token);
  return user ? user->value("mobile", "") : std::string();
}

}  // namespace

void addDevicePaths(DemoServer& server) {
  DemoAccounts& accounts = server.accounts();
  DemoDevices& devices = server.devices();
  // accounts and devices are captured by reference, so they must outlive the server's handlers.
  server.handle("/parent/user/add-device", [&accounts, &devices](const DemoRequest& r) {
    const std::string mobile = mobileOfToken(accounts, r.param("token"));
    if (mobile.empty()) return DemoReply::error(DemoAccounts::kSignInInvalid, "登录信息已失效");
    const std::string channelId = r.param("bPushChannelID");
    const std::string userId = r.param("bPushUserID");
    if (channelId.empty() || userId.empty()) {
      return DemoReply::error(DemoReply::kBadParameters, "缺少推送标识");
    }
    devices.addDevice(mobile, {channelId, userId});
    return DemoReply::ok(nullptr);
  });
  server.handle("/parent/user/logout", [&accounts, &devices](const DemoRequest& r) {
    const std::string token = r.param("token");
    // The mobile is looked up before accounts.logout runs; an unknown token drops no devices but
    // still gets the accounts' reply.
    const std::string mobile = mobileOfToken(accounts, token);
    if (!mobile.empty()) devices.dropDevicesOf(mobile);
    return accounts.logout(token);
  });
}
