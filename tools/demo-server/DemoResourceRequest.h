#pragma once
#include <map>
#include <string>

// One request to a resource route: no signature, no envelope. A multipart form's text fields
// are in `fields` and its files in `files`, by field name.
struct DemoResourceRequest {
  struct File {
    std::string filename;
    std::string contentType;
    std::string content;
  };

  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> fields;
  std::map<std::string, File> files;

  // The form field `name`, or the empty text.
  std::string field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  }
};
