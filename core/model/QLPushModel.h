#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// A message's payload as the push channel delivers it. Only the type (which picks the screen
// to open) and the content (the text shown while the app is in use) matter to the app.
class QLPushModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::int64_t msgType() const { return msgType_.value_or(0); }
  void setMsgType(std::int64_t v) { msgType_ = v; }
  std::string content() const { return content_.value_or(""); }
  void setContent(std::string v) { content_ = std::move(v); }
  std::string title() const { return title_.value_or(""); }
  void setTitle(std::string v) { title_ = std::move(v); }
  std::string des() const { return des_.value_or(""); }
  void setDes(std::string v) { des_ = std::move(v); }

 private:
  std::optional<std::int64_t> msgType_;
  std::optional<std::string> content_;
  std::optional<std::string> title_;
  std::optional<std::string> des_;
};

// Message types that open a screen.
inline constexpr std::int64_t kQLPushTypeBehaviorRecord = 15;
inline constexpr std::int64_t kQLPushTypeFeedStatus = 14;
