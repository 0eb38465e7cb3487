#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fnd/Error.h"

namespace fnd {

// The build's configuration: server address, signing salts, service keys, store id and the
// outside hosts the app reaches. Kept out of the code so the app and the demo server sign
// alike, nothing secret is a literal, and a run can point every host at a local server.
struct Settings {
  std::string serverURL;
  std::string querySalt;
  std::string bodySalt;
  std::string analyticsAppKey;
  std::string pushApiKey;
  std::string appStoreId;
  // Probed to tell a working network from a missing one.
  std::string reachabilityProbeHost;
  // Serves the store's product and review pages.
  std::string appStoreHost;
  // Serves the content pictures that can be asked for resized.
  std::string contentCDNHost;
  // The host of the app's own deep links (scheme "quillor").
  std::string deepLinkHost;
  // Scheme and host of the book-mall pages; the simulator points it at its local server.
  std::string bookMallURL;
  // Where uploaded files go; empty: kDefaultUploadPath under the server address, so a run
  // against a local server needs no second override.
  std::string uploadURL;
  // Origins ("https://host[:port]"), comma-separated (white space around each ignored),
  // whose pages may call the app through the web bridge; a bare host means https on its
  // usual port, a host may be written in Unicode. Empty: the origins of the server and
  // book-mall addresses.
  std::string bridgeHosts;
  // The script every question page loads (it provides the page's functions, stopPlay()
  // among them); empty: kDefaultQuestionScriptPath over https on the content CDN host.
  std::string questionScriptURL;
  // Lets the video player open "file:" inputs; off, it opens http and https only, since
  // pages hand it addresses. Tests and their fixtures turn it on.
  bool allowLocalVideoFiles = false;
  // Starts the web engine at the first idle moments after the first screen has settled, so
  // the first page pays only its load. The simulator's sessions, and so the tests, run with
  // it off: most show no page, and each start costs a display server and the engine's
  // processes.
  bool startWebEngineWhenIdle = true;
  // Pictures and video frames of more pixels than this are refused unread, as files that
  // cannot be decoded: they come from other people, and one header can ask for gigabytes.
  // The phone's own decoders refuse pictures of about this size.
  static constexpr std::uint64_t kDefaultMaxPicturePixels = 25'000'000;
  std::uint64_t maxPicturePixels = kDefaultMaxPicturePixels;
  // The decoded bytes the picture cache keeps in memory before it lets the least recently
  // used go: about what a phone's cache keeps for a feed at @2x.
  static constexpr std::uint64_t kDefaultPictureMemoryCacheBytes = 64 << 20;
  std::uint64_t pictureMemoryCacheBytes = kDefaultPictureMemoryCacheBytes;
  // When the pixels of all live pictures pass this, the app gets a memory warning, as a
  // phone's system sends one well before it ends an app.
  static constexpr std::uint64_t kDefaultPictureMemoryWarningBytes = 160 << 20;
  std::uint64_t pictureMemoryWarningBytes = kDefaultPictureMemoryWarningBytes;

  // Loaded once: the file named by QUILLOR_SETTINGS_FILE (else the project's config file),
  // then each QUILLOR_* variable that is set replaces its field. Throws SettingsError when
  // the file is unreadable or a value is malformed: the app cannot sign requests without them.
  static const Settings& shared();
  // Replaces the shared settings (simulator, tests). Call from the main thread before the
  // services that read them start.
  static void override(Settings s);

  // The file alone, validated. Throws SettingsError.
  static Settings load(const std::string& jsonFile);
  // What shared() loads, without caching it. Throws SettingsError.
  static Settings loadFromEnvironment();

  // Checks the formats the server and the service clients expect; an empty server address
  // is allowed (requests are then not sent).
  OptionalError validate() const;

  // questionScriptURL, or its default when it is empty.
  std::string questionScriptAddress() const;

  bool operator==(const Settings&) const = default;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kSettingsErrorDomain = "fnd.settings";
inline constexpr const char* kDefaultUploadPath = "/storage/upload";
inline constexpr const char* kDefaultQuestionScriptPath = "/resource/bundle_20160505.js";

}  // namespace fnd
