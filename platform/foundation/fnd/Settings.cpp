/*
 * Builds Settings from a JSON file and then from environment variables, using three tables that
 * pair each file key and variable name with a member pointer, one table each for strings, switches
 * and counts. parseFile refuses a missing or malformed file, any key that no table lists, and any
 * value of the wrong JSON type. loadFromEnvironment then overlays each variable that is set,
 * parsing switches and counts from text. Formats are checked once in validate(), after all sources
 * are merged, so a variable can mend a bad file value. shared() caches the first successful load
 * under a mutex, and override() replaces that cached value in place.
 */
#include "fnd/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include "QuillorBuildPaths.h"

#include "fnd/AtomicFile.h"

namespace fnd {
namespace {

// One string setting: its key in the file, its environment variable, and the member it fills
// through a pointer-to-member.
struct Field {
  const char* fileKey;
  const char* envName;
  std::string Settings::*member;
};

// A new string setting needs one row here: the file reader, the environment overlay and isKnownKey
// all loop over this table.
constexpr Field kFields[] = {
    {"server_url", "QUILLOR_SERVER_URL", &Settings::serverURL},
    {"query_salt", "QUILLOR_QUERY_SALT", &Settings::querySalt},
    {"body_salt", "QUILLOR_BODY_SALT", &Settings::bodySalt},
    {"analytics_app_key", "QUILLOR_ANALYTICS_APP_KEY", &Settings::analyticsAppKey},
    {"push_api_key", "QUILLOR_PUSH_API_KEY", &Settings::pushApiKey},
    {"app_store_id", "QUILLOR_APP_STORE_ID", &Settings::appStoreId},
    {"reachability_probe_host", "QUILLOR_REACHABILITY_PROBE_HOST", &Settings::reachabilityProbeHost},
    {"app_store_host", "QUILLOR_APP_STORE_HOST", &Settings::appStoreHost},
    {"content_cdn_host", "QUILLOR_CONTENT_CDN_HOST", &Settings::contentCDNHost},
    {"deep_link_host", "QUILLOR_DEEP_LINK_HOST", &Settings::deepLinkHost},
    {"book_mall_url", "QUILLOR_BOOK_MALL_URL", &Settings::bookMallURL},
    {"upload_url", "QUILLOR_UPLOAD_URL", &Settings::uploadURL},
    {"bridge_hosts", "QUILLOR_BRIDGE_HOSTS", &Settings::bridgeHosts},
    {"question_script_url", "QUILLOR_QUESTION_SCRIPT_URL", &Settings::questionScriptURL},
};

// Switches: true or false in the file.
struct SwitchField {
  const char* fileKey;
  const char* envName;
  bool Settings::*member;
};

constexpr SwitchField kSwitchFields[] = {
    {"allow_local_video_files", "QUILLOR_ALLOW_LOCAL_VIDEO_FILES", &Settings::allowLocalVideoFiles},
    {"start_web_engine_when_idle", "QUILLOR_START_WEB_ENGINE_WHEN_IDLE", &Settings::startWebEngineWhenIdle},
};

// Counts of at least one: zero would refuse every picture or keep none.
struct CountField {
  const char* fileKey;
  const char* envName;
  std::uint64_t Settings::*member;
};

const CountField kCountFields[] = {
    {"max_picture_pixels", "QUILLOR_MAX_PICTURE_PIXELS", &Settings::maxPicturePixels},
    {"picture_memory_cache_bytes", "QUILLOR_PICTURE_MEMORY_CACHE_BYTES", &Settings::pictureMemoryCacheBytes},
    {"picture_memory_warning_bytes", "QUILLOR_PICTURE_MEMORY_WARNING_BYTES", &Settings::pictureMemoryWarningBytes},
};

// A file key is accepted only when one of the three tables lists it, whatever type that table
// gives it.
bool isKnownKey(const std::string& key) {
  return std::any_of(std::begin(kSwitchFields), std::end(kSwitchFields),
                     [&](const SwitchField& field) { return key == field.fileKey; }) ||
         std::any_of(std::begin(kCountFields), std::end(kCountFields),
                     [&](const CountField& field) { return key == field.fileKey; }) ||
         std::any_of(std::begin(kFields), std::end(kFields),
                     [&](const Field& field) { return key == field.fileKey; });
}

// "1"/"true" on, "0"/"false"/"" off; anything else is a typo that would silently leave the
// switch off.
bool parseSwitch(const std::string& name, const std::string& value) {
  if (value == "1" || value == "true") return true;
  if (value.empty() || value == "0" || value == "false") return false;
  // The message names the variable but never repeats its value.
  throw SettingsError("settings: " + name + " must be 1, 0, true or false");
}

// A count of at least one in decimal digits.
std::uint64_t parseCount(const std::string& name, const std::string& value) {
  const std::string error = "settings: " + name + " must be a whole number from 1";
  // At most 18 digits keeps std::stoull inside the uint64 range, since 999999999999999999 is below
  // 2^64, so it cannot throw. Signs, spaces, exponents and the empty string fail the digit check
  // first: "12e6" is refused for its 'e', and "9999999999999999999" for its 19 digits.
  if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
    throw SettingsError(error);
  }
  std::uint64_t count = std::stoull(value);
  if (count == 0) throw SettingsError(error);
  return count;
}

Settings parseFile(const std::string& path) {
  // Checked before reading, so a missing file gets the "cannot read" message; a folder passes this
  // check and fails inside readJsonObjectFile instead.
  if (::access(path.c_str(), F_OK) != 0) throw SettingsError("settings: cannot read " + path);
  JsonObjectFile file = readJsonObjectFile(path);
  if (file.error) {
    // EILSEQ marks content that did not parse as a JSON object; in the tests, bad UTF-8 and very
    // deep nesting both reach this branch. Any other error is reported as an unreadable file.
    throw SettingsError(file.error->code == EILSEQ ? "settings: " + path + " is not a JSON object"
                                                   : "settings: cannot read " + path);
  }
  const Json& json = file.values;
  // A misspelt key would leave its field empty without a word, and requests would go nowhere.
  for (auto item = json.begin(); item != json.end(); ++item) {
    const std::string& key = item.key();
    if (!isKnownKey(key)) throw SettingsError("settings: unknown key \"" + key + "\" in " + path);
  }
  Settings settings;
  for (const auto& field : kFields) {
    auto it = json.find(field.fileKey);
    // A null counts as absent and keeps the member's default.
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_string()) {
      throw SettingsError(std::string("settings: ") + field.fileKey + " in " + path +
                          " must be a string");
    }
    settings.*field.member = it->get<std::string>();
  }
  for (const auto& field : kSwitchFields) {
    auto it = json.find(field.fileKey);
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_boolean()) {
      throw SettingsError(std::string("settings: ") + field.fileKey + " in " + path + " must be true or false");
    }
    settings.*field.member = it->get<bool>();
  }
  for (const auto& field : kCountFields) {
    auto it = json.find(field.fileKey);
    if (it == json.end() || it->is_null()) continue;
    // Only non-negative JSON integers pass this check. -1 is a signed integer and 2.5e7 is a float
    // even though it is whole, so both are refused, and so are strings and booleans.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0) {
      throw SettingsError(std::string("settings: ") + field.fileKey + " in " + path +
                          " must be a whole number from 1");
    }
    settings.*field.member = it->get<std::uint64_t>();
  }
  return settings;
}

void throwIfInvalid(const Settings& settings) {
  // validate() already keeps values out of its description, and that description becomes the
  // exception text unchanged.
  if (auto error = settings.validate()) throw SettingsError(error->description);
}

// Strictly above space and below DEL. Space, control bytes and every non-ASCII byte fail, whether
// char is signed or unsigned.
bool isPrintableAscii(char c) { return c > ' ' && c < 0x7f; }
bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Empty, or an http(s) address: the addresses the app opens or posts to.
bool isEmptyOrWebAddress(const std::string& value) {
  return value.empty() || value.starts_with("http://") || value.starts_with("https://");
}

template <typename Pred>
bool hasFormat(const std::string& value, std::size_t length, Pred pred) {
  if (value.size() != length) return false;
  for (char c : value) {
    if (!pred(c)) return false;
  }
  return true;
}

// Function-local statics are built on first use, so the mutex and the cache exist before the first
// call to shared() or override().
std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<Settings>& sharedInstance() {
  static std::optional<Settings> instance;
  return instance;
}

}  // namespace

OptionalError Settings::validate() const {
  // Each rule binds its member by reference and has its check already evaluated when the array is
  // built; the loop reports only the first rule that fails, in this order.
  struct Rule {
    const char* name;
    const std::string& value;
    bool ok;
    const char* expected;
  };
  const Rule rules[] = {
      {"query_salt", querySalt, hasFormat(querySalt, 8, isPrintableAscii),
       "8 printable ASCII characters"},
      {"body_salt", bodySalt, hasFormat(bodySalt, 9, isPrintableAscii),
       "9 printable ASCII characters"},
      {"analytics_app_key", analyticsAppKey, hasFormat(analyticsAppKey, 24, isLowerHex),
       "24 lower-case hexadecimal digits"},
      {"push_api_key", pushApiKey, hasFormat(pushApiKey, 24, isLetterOrDigit),
       "24 letters and digits"},
      {"book_mall_url", bookMallURL, isEmptyOrWebAddress(bookMallURL),
       "an http:// or https:// address"},
      {"upload_url", uploadURL, isEmptyOrWebAddress(uploadURL), "an http:// or https:// address"},
      {"question_script_url", questionScriptURL, isEmptyOrWebAddress(questionScriptURL),
       "an http:// or https:// address"},
  };
  // Example: a querySalt of "short" gives "settings: query_salt must be 8 printable ASCII
  // characters (got 5 characters)", with userInfo {"key": "query_salt"}.
  for (const auto& rule : rules) {
    if (rule.ok) continue;
    // The value itself stays out of the message: two of these are signing secrets.
    return Error{kSettingsErrorDomain, 1,
                 std::string("settings: ") + rule.name + " must be " + rule.expected + " (got " +
                     std::to_string(rule.value.size()) + " characters)",
                 Json{{"key", rule.name}}};
  }
  return std::nullopt;
}

std::string Settings::questionScriptAddress() const {
  if (!questionScriptURL.empty()) return questionScriptURL;
  return "https://" + contentCDNHost + kDefaultQuestionScriptPath;
}

Settings Settings::load(const std::string& jsonFile) {
  // parseFile checks keys and types only; the formats are checked here, on the file's values
  // alone.
  Settings settings = parseFile(jsonFile);
  throwIfInvalid(settings);
  return settings;
}

Settings Settings::loadFromEnvironment() {
  const char* file = std::getenv("QUILLOR_SETTINGS_FILE");
  // An unset or empty variable falls back to the build's default settings file.
  Settings settings = parseFile(file && *file ? file : QUILLOR_DEFAULT_SETTINGS_FILE);
  for (const auto& field : kFields) {
    // A variable that is set but empty still replaces the field, with an empty string. For a
    // switch it means off, and for a count it throws.
    if (const char* value = std::getenv(field.envName)) settings.*field.member = value;
  }
  for (const auto& field : kSwitchFields) {
    if (const char* value = std::getenv(field.envName)) settings.*field.member = parseSwitch(field.envName, value);
  }
  for (const auto& field : kCountFields) {
    if (const char* value = std::getenv(field.envName)) settings.*field.member = parseCount(field.envName, value);
  }
  // Validated only after the overlay: a bad file value replaced by a good variable passes, and a
  // bad variable fails.
  throwIfInvalid(settings);
  return settings;
}

const Settings& Settings::shared() {
  std::lock_guard lock(sharedMutex());
  auto& instance = sharedInstance();
  // If loading throws, the instance stays empty and the next call tries again. Once loaded, later
  // changes to the environment are never read.
  if (!instance) instance = loadFromEnvironment();
  return *instance;
}

void Settings::override(Settings s) {
  std::lock_guard lock(sharedMutex());
  // Assigns into the same optional, so references returned earlier by shared() stay valid and now
  // see the new values.
  sharedInstance() = std::move(s);
}

}  // namespace fnd
