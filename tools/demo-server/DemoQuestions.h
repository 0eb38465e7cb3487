#pragma once
#include <string>

#include "tools/demo-server/DemoResource.h"

// The kit's question pages: the script every question page loads (ours; its stopPlay()
// pauses the page's audio), the pictures of the questions drawn by the server (formulas of
// 40 × 40 points and figures of 300 × 120, PNG at scale 1; "broken.png" fails with 500), and
// short question fragments in Chinese that name those pictures, for tests and for trying a
// question web view by hand. Shapes only, so drawing needs no fonts on the server's threads.
class DemoQuestions {
 public:
  static constexpr const char* kScriptPath = "/resource/bundle_20160505.js";
  static constexpr const char* kPicturesRoute = "/question/pictures/";
  static constexpr const char* kFragmentsRoute = "/question/fragments/";

  static DemoResource script();
  // `name` as it follows kPicturesRoute, or 404.
  static DemoResource picture(const std::string& name);
  // The fragment `name` ("arithmetic", "single-quoted", "broken", "empty") with its pictures
  // under `baseURL`; the empty text for any other name.
  static std::string fragment(const std::string& name, const std::string& baseURL);
};
