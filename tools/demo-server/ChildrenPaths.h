#pragma once

class DemoServer;

// The children tab's paths: the two record lists and the pictures of their rows.
void addChildrenPaths(DemoServer& server);
