/*
 * Binds the password-change and feedback paths to the server's DemoAccounts and DemoFeedback,
 * handing over the request's token with its query passwords or its body. The handlers keep
 * references taken here, so those objects must outlive them.
 */
#include "tools/demo-server/PasswordAndFeedbackPaths.h"

#include "tools/demo-server/DemoServer.h"

void addPasswordAndFeedbackPaths(DemoServer& server) {
  DemoAccounts& accounts = server.accounts();
  server.handle("/parent/user/modify-password", [&accounts](const DemoRequest& r) {
    return accounts.changePassword(r.param("token"), r.param("password"), r.param("newPassword"));
  });
  DemoFeedback& feedback = server.feedback();
  server.handle("/parent/user/feedback", [&feedback](const DemoRequest& r) {
    return feedback.submit(r.param("token"), r.body);
  });
}
