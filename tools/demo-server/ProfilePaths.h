#pragma once

class DemoServer;

// The profile paths of the API ("/parent/user/get-user-info", "modify-info",
// "get-qiniu-token") and the resource routes beside them: the upload endpoint, the uploaded
// files, the drawn avatars and the menu icon, over the server's DemoProfile.
void addProfilePaths(DemoServer& server);
