/*
 * Routes the profile API calls and the profile's resource routes to the server's DemoProfile,
 * which does all the work. Each handler only picks the token, body or path out of the request. The
 * reference to the profile is taken once at registration, so the profile must stay alive as long
 * as the handlers can run.
 */
#include "tools/demo-server/ProfilePaths.h"

#include "fnd/Settings.h"
#include "tools/demo-server/DemoServer.h"

void addProfilePaths(DemoServer& server) {
  DemoProfile& profile = server.profile();
  server.handle("/parent/user/get-user-info",
                [&profile](const DemoRequest& r) { return profile.userInfo(r.param("token")); });
  server.handle("/parent/user/modify-info", [&profile](const DemoRequest& r) {
    return profile.modifyInfo(r.param("token"), r.body);
  });
  server.handle("/parent/user/get-qiniu-token",
                [&profile](const DemoRequest& r) { return profile.uploadToken(r.param("token")); });

  server.handleResource(fnd::kDefaultUploadPath,
                        [&profile](const DemoResourceRequest& r) { return profile.upload(r); });
  server.handleResource(DemoProfile::kFilesPath,
                        [&profile](const DemoResourceRequest& r) { return profile.file(r.path); });
  server.handleResource(DemoProfile::kAvatarsPath,
                        [&profile](const DemoResourceRequest& r) { return profile.avatar(r.path); });
  // The request is ignored here: every path under kMenuIconPath gets the same icon.
  server.handleResource(DemoProfile::kMenuIconPath,
                        [&profile](const DemoResourceRequest&) { return profile.menuIcon(); });
}
