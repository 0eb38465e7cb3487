#pragma once

class DemoServer;

// The study-situation paths of the API ("/parent/xueqing/get-study-status",
// "get-grade-all-section", "get-section-rank"), answered for a signed-in parent with a
// linked child from the demo class's reports.
void addStudyPaths(DemoServer& server);
