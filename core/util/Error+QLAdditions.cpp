/*
 * Builds fnd::Error values. The short forms pass nulls down to the seven-argument initWithDomain,
 * which picks the description and fills userInfo. textEntry reads a text field from a server
 * reply. jsonOf turns an underlying error into plain JSON so it can sit inside userInfo.
 */
#include "core/util/Error+QLAdditions.h"

#include <nlohmann/json.hpp>

#include "fnd/Date.h"

namespace {

// Gives a value only for an object whose entry is a string. A null reply, an array, a missing key
// or a non-string entry gives nullopt.
std::optional<std::string> textEntry(const fnd::Json& dictionary, const char* key) {
  if (!dictionary.is_object()) return std::nullopt;
  auto it = dictionary.find(key);
  if (it == dictionary.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

fnd::Json jsonOf(const fnd::Error& error) {
  return fnd::Json{{"domain", error.domain},
                   {"code", error.code},
                   {"description", error.description},
                   {"userInfo", error.userInfo}};
}

}  // namespace

fnd::Error errorWithDomain(const std::string& domain, long code, const std::string& userDescription) {
  return initWithDomain(domain, code, userDescription, std::nullopt, std::nullopt);
}

fnd::Error initWithDomain(const std::string& domain, long code,
                          const std::optional<std::string>& userDescription,
                          const std::optional<std::string>& callstack,
                          const std::optional<fnd::Error>& underlyingError) {
  // nullptr makes the reply and the userinfo JSON null, so no fallback text is found and userInfo
  // starts empty.
  return initWithDomain(domain, code, userDescription, nullptr, callstack, underlyingError, nullptr);
}

fnd::Error initWithDomain(const std::string& domain, long code,
                          const std::optional<std::string>& localizedDescription,
                          const fnd::Json& errorDictionary,
                          const std::optional<std::string>& callstack,
                          const std::optional<fnd::Error>& underlyingError,
                          const fnd::Json& userinfo) {
  // A userinfo that is not an object, such as null or an array, is replaced by an empty object,
  // since keys are added below.
  fnd::Json info = userinfo.is_object() ? userinfo : fnd::Json::object();
  auto description = localizedDescription;
  // The order is the caller's text, then "msg", then "message"; a "msg" that is not text is passed
  // over.
  if (!description) description = textEntry(errorDictionary, "msg");
  if (!description) description = textEntry(errorDictionary, "message");
  if (callstack) info[kQLErrorCallStackKey] = *callstack;
  if (underlyingError) info[kQLUnderlyingErrorKey] = jsonOf(*underlyingError);
  // Written last and always, so a caller's own entry under this key is overwritten; the seconds
  // keep their fraction.
  info[kQLErrorCreateDateKey] = fnd::Date::now().secondsSince1970;
  // When no text was found, the description is "".
  return fnd::Error{domain, code, description.value_or(""), std::move(info)};
}

std::string userDescription(const fnd::Error& error) { return error.description; }
