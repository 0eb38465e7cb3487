#pragma once
#include <string>

// What a resource route answers: raw bytes with their content type and HTTP status, outside
// the API's envelope (pictures, uploaded files, the storage's own replies).
struct DemoResource {
  int status = 200;
  std::string contentType;
  std::string body;

  static DemoResource bytes(std::string contentType, std::string body) {
    return DemoResource{200, std::move(contentType), std::move(body)};
  }
  // A small JSON object as the storage answers, with `status`.
  static DemoResource json(int status, std::string body) {
    return DemoResource{status, "application/json; charset=utf-8", std::move(body)};
  }
  static DemoResource notFound() { return DemoResource{404, "text/plain; charset=utf-8", "not found"}; }
};
