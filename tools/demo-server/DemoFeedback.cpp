/*
 * Takes feedback messages from signed-in parents and keeps them in memory under a mutex, so the
 * server's threads can append while a reader copies them out through messages().
 */
#include "tools/demo-server/DemoFeedback.h"

#include <nlohmann/json.hpp>

#include "fnd/Text.h"
#include "tools/demo-server/DemoAccounts.h"

DemoFeedback::DemoFeedback(const DemoAccounts& accounts) : accounts_(accounts) {}

DemoReply DemoFeedback::submit(const std::string& token, const fnd::Json& body) {
  auto user = accounts_.userOfToken(token);
  if (!user) return DemoAccounts::signInInvalid();
  // A non-object body gets end() as the sentinel, so the single check below rejects a missing
  // object, a missing key and a non-string value alike.
  auto message = body.is_object() ? body.find("message") : body.end();
  if (!body.is_object() || message == body.end() || !message->is_string()) {
    return DemoReply::error(DemoReply::kBadParameters, "参数错误");
  }
  const std::string& text = message->get_ref<const std::string&>();
  const std::size_t length = fnd::utf16Length(text);
  if (length == 0 || length > kMaxMessageLength) {
    return DemoReply::error(DemoReply::kBadParameters, "反馈内容应为1到120个字");
  }
  std::lock_guard lock(mutex_);
  messages_.push_back({user->value("mobile", ""), text});
  return DemoReply::ok(nullptr);
}

std::vector<DemoFeedback::Message> DemoFeedback::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}
