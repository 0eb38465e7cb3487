#pragma once

class DemoServer;

// The class feed's paths ("/parent/fragment/...") over the server's DemoFeed, and the
// resource route of the feed's pictures.
void addFeedPaths(DemoServer& server);
