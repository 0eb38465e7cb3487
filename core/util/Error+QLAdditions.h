#pragma once
#include <optional>
#include <string>

#include "fnd/Error.h"
#include "fnd/Json.h"

// The app's own errors. An error's text is its description and nothing else, so every
// error a screen shows reads the same way; the userInfo keeps what a report needs (when it
// was made, the call stack and the error underneath).

inline constexpr const char* kQLErrorCallStackKey = "QLErrorCallStack";
inline constexpr const char* kQLErrorCreateDateKey = "QLErrorCreateDate";
inline constexpr const char* kQLUnderlyingErrorKey = "NSUnderlyingError";

// An error with a text for the user and nothing else.
fnd::Error errorWithDomain(const std::string& domain, long code, const std::string& userDescription);

// As errorWithDomain(), with an optional call stack and error underneath.
fnd::Error initWithDomain(const std::string& domain, long code,
                          const std::optional<std::string>& userDescription,
                          const std::optional<std::string>& callstack,
                          const std::optional<fnd::Error>& underlyingError);

// The full form. Without a description, a server reply given as `errorDictionary` lends its
// "msg", else its "message". `userinfo` (an object, or null) is kept and the entries above
// are added to it; "QLErrorCreateDate" is the clock's wall time in seconds since 1970.
fnd::Error initWithDomain(const std::string& domain, long code,
                          const std::optional<std::string>& localizedDescription,
                          const fnd::Json& errorDictionary,
                          const std::optional<std::string>& callstack,
                          const std::optional<fnd::Error>& underlyingError,
                          const fnd::Json& userinfo);

// The text of the error for the user; empty when it has none.
std::string userDescription(const fnd::Error& error);
