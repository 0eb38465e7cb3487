/*
 * Registers the two paged record lists and the picture resource they refer to. Both list handlers
 * share one DemoChildRecords, held by shared_ptr so it lives as long as either handler.
 */
#include "tools/demo-server/ChildrenPaths.h"

#include <memory>

#include "tools/demo-server/DemoChildRecords.h"
#include "tools/demo-server/DemoServer.h"

void addChildrenPaths(DemoServer& server) {
  // Without "child-records" in the demo data, the records start from a null Json. The base URL is
  // asked for through a lambda each time it is needed, not read now.
  auto records = std::make_shared<const DemoChildRecords>(
      server.data().contains("child-records") ? server.data().at("child-records") : fnd::Json(),
      server.accounts(), [&server] { return server.baseURL(); });
  server.handle("/parent/children/get-behaviour-record", [records](const DemoRequest& r) {
    return records->page(DemoChildRecords::List::Behaviours, r.param("token"), r.body);
  });
  server.handle("/parent/children/get-study-record", [records](const DemoRequest& r) {
    return records->page(DemoChildRecords::List::StudyRecords, r.param("token"), r.body);
  });

  DemoRecordPictures& pictures = server.recordPictures();
  // Pictures whose path isDemoRecordPictures marks as slow are delayed by slowDelay() before the
  // picture is answered.
  server.handleResource(DemoRecordPictures::kPath, [&server, &pictures](const DemoResourceRequest& r) {
    // Held on this request's own thread: the server goes on answering the others.
    if (DemoRecordPictures::isSlow(r.path)) server.pause(pictures.slowDelay());
    return pictures.picture(r.path);
  });
}
