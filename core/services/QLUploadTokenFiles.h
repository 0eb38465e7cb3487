#pragma once
#include <string>

// The storage tokens of the upload service on disk, one file per upload type:
// <library>/TessalyDB/Upload/<type>. Apart from the service because the sign-out clean-up
// removes them as well, and that clean-up sits below the requests the service sends.
class QLUploadTokenFiles {
 public:
  // The file of `type`; its folders are made on the first call for the library folder in use.
  // Any thread.
  static std::string path(long type);
  static void remove(long type);
  // The file of every upload type (at sign-out). Main thread.
  static void removeAll();
};
