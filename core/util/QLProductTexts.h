#pragma once
#include <string>

// The product's fixed texts (resources/Texts.json), kept out of the code so they change
// without a rebuild. A missing text reads empty.
class QLProductTexts {
 public:
  // The customer-service number parents call.
  static std::string hotline();
  static std::string copyright();

 private:
  static std::string text(const char* key);
};
