#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "fnd/Json.h"
#include "tools/demo-server/DemoReply.h"

class DemoAccounts;

// The messages parents send from the feedback screen, kept for as long as the server runs
// so a person running the demo (or a test) can read what arrived. Locked: the server's
// threads call in at once.
class DemoFeedback {
 public:
  // Longest message, in UTF-16 units as the app counts.
  static constexpr std::size_t kMaxMessageLength = 120;

  struct Message {
    std::string mobile;  // of the parent who sent it
    std::string text;

    bool operator==(const Message&) const = default;
  };

  explicit DemoFeedback(const DemoAccounts& accounts);

  // "/parent/user/feedback" {"message"} by the parent of `token`.
  DemoReply submit(const std::string& token, const fnd::Json& body);

  std::vector<Message> messages() const;

 private:
  const DemoAccounts& accounts_;
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};
