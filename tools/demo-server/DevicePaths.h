#pragma once

class DemoServer;

// "/parent/user/add-device", which gives the device's channel to the parent signed in with
// the token, and the sign-out that drops hers again. It takes over "/parent/user/logout", so
// it is added after the account paths.
void addDevicePaths(DemoServer& server);
