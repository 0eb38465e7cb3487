#pragma once

class DemoServer;

// "/parent/app/config" and "/parent/app/version", from the demo data "app-config" and
// "app-version".
void addAppPaths(DemoServer& server);
