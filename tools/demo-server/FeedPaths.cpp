/*
 * Wires every feed route to DemoFeed: each handler passes the request's token plus a query
 * parameter or the raw body straight to one feed method and returns its reply unchanged, so all
 * checks and state live in the feed. Pictures are served as resources under
 * DemoFeed::kPicturesPath. Two picture names get default faults: one is slowed by
 * kSlowPictureDelay and the other is answered with HTTP status 500.
 */
#include "tools/demo-server/FeedPaths.h"

#include "tools/demo-server/DemoServer.h"

void addFeedPaths(DemoServer& server) {
  // feed is captured by reference in every handler, so the server's feed must outlive them.
  DemoFeed& feed = server.feed();
  server.handle("/parent/fragment/get-list", [&feed](const DemoRequest& r) {
    // The read routes take their ids, such as "min_id" and "fragment_id", from query parameters.
    return feed.list(r.param("token"), r.param("min_id"));
  });
  server.handle("/parent/fragment/get-fragment-detail", [&feed](const DemoRequest& r) {
    return feed.detail(r.param("token"), r.param("fragment_id"));
  });
  server.handle("/parent/fragment/get-comment-list", [&feed](const DemoRequest& r) {
    return feed.commentList(r.param("token"), r.param("fragment_id"), r.param("min_id"));
  });
  server.handle("/parent/fragment/get-like-list", [&feed](const DemoRequest& r) {
    return feed.likeList(r.param("token"), r.param("fragment_id"), r.param("min_id"));
  });
  server.handle("/parent/fragment/get-notice-list",
                [&feed](const DemoRequest& r) { return feed.noticeList(r.param("token")); });
  server.handle("/parent/fragment/modify-like", [&feed](const DemoRequest& r) {
    // The changing routes pass the whole request body on to the feed without reading it here.
    return feed.modifyLike(r.param("token"), r.body);
  });
  server.handle("/parent/fragment/create-comment", [&feed](const DemoRequest& r) {
    return feed.createComment(r.param("token"), r.body);
  });
  server.handle("/parent/fragment/del-comment", [&feed](const DemoRequest& r) {
    return feed.deleteComment(r.param("token"), r.body);
  });
  server.handle("/parent/fragment/del-fragment", [&feed](const DemoRequest& r) {
    return feed.deleteStatus(r.param("token"), r.body);
  });
  server.handleResource(DemoFeed::kPicturesPath,
                        [&feed](const DemoResourceRequest& r) { return feed.picture(r.path); });
  server.setDefaultFault(DemoFeed::kSlowPicture, DemoFault::slow(DemoFeed::kSlowPictureDelay));
  server.setDefaultFault(DemoFeed::kFailingPicture, DemoFault::status(500));
}
