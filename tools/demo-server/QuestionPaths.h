#pragma once

class DemoServer;

// The question pages' resources (DemoQuestions): the script at DemoQuestions::kScriptPath,
// the pictures under kPicturesRoute and the fragments under kFragmentsRoute as
// "NAME.html", pointing at this server.
void addQuestionPaths(DemoServer& server);
