#pragma once

class DemoServer;

// "/parent/user/add-device", which keeps a signed-in parent's push ids in the server's
// devices, and the sign-out that drops them again. It takes over "/parent/user/logout", so
// it is added after the account paths.
void addDevicePaths(DemoServer& server);
