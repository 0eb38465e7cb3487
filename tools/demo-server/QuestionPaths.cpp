/*
 * Serves DemoQuestions' script, pictures and HTML fragments as resources, taking each name from
 * the request path after the route's prefix.
 */
#include "tools/demo-server/QuestionPaths.h"

#include <string>

#include "tools/demo-server/DemoQuestions.h"
#include "tools/demo-server/DemoServer.h"

void addQuestionPaths(DemoServer& server) {
  server.handleResource(DemoQuestions::kScriptPath, [](const DemoResourceRequest&) { return DemoQuestions::script(); });
  server.handleResource(DemoQuestions::kPicturesRoute, [](const DemoResourceRequest& request) {
    return DemoQuestions::picture(request.path.substr(std::string(DemoQuestions::kPicturesRoute).size()));
  });
  server.handleResource(DemoQuestions::kFragmentsRoute, [&server](const DemoResourceRequest& request) {
    std::string name = request.path.substr(std::string(DemoQuestions::kFragmentsRoute).size());
    if (!name.ends_with(".html")) return DemoResource::notFound();
    name.resize(name.size() - 5);
    // A probe with an empty base URL tells known names from unknown ones: an empty fragment means
    // notFound. The one exception is "empty", which is served even when its text is empty.
    if (name != "empty" && DemoQuestions::fragment(name, "").empty()) return DemoResource::notFound();
    // The fragment is made a second time with the real base URL, so its links point at this
    // server.
    return DemoResource::bytes("text/html; charset=utf-8", DemoQuestions::fragment(name, server.baseURL()));
  });
}
