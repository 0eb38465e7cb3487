#pragma once

class DemoServer;

// The account paths: SMS codes, the mobile check, registration, sign-in and sign-out, the
// child link and the password reset, over the server's DemoAccounts.
void addAccountPaths(DemoServer& server);
