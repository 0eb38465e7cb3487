/*
 * Registers the account paths on the server. Each handler forwards the request body, or one query
 * parameter, to the matching DemoAccounts operation and answers its reply unchanged. The lambdas
 * capture the server's DemoAccounts by reference, so they rely on the server outliving its
 * handlers.
 */
#include "tools/demo-server/AccountPaths.h"

#include "tools/demo-server/DemoServer.h"

void addAccountPaths(DemoServer& server) {
  DemoAccounts& accounts = server.accounts();
  server.handle("/common/sms/sendcode",
                [&accounts](const DemoRequest& r) { return accounts.sendCode(r.body); });
  server.handle("/common/sms/verifycode",
                [&accounts](const DemoRequest& r) { return accounts.verifyCode(r.body); });
  server.handle("/parent/user/check-mobile",
                [&accounts](const DemoRequest& r) { return accounts.checkMobile(r.param("mobile")); });
  server.handle("/parent/user/register",
                [&accounts](const DemoRequest& r) { return accounts.registerParent(r.body); });
  server.handle("/parent/user/login",
                [&accounts](const DemoRequest& r) { return accounts.login(r.body); });
  // The parent is named by the "token" query parameter, and the child to link comes in the body.
  server.handle("/parent/user/relation-student", [&accounts](const DemoRequest& r) {
    return accounts.linkChild(r.param("token"), r.body);
  });
  server.handle("/parent/user/logout",
                [&accounts](const DemoRequest& r) { return accounts.logout(r.param("token")); });
  server.handle("/parent/user/forget-password",
                [&accounts](const DemoRequest& r) { return accounts.resetPassword(r.body); });
}
