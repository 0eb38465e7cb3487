#pragma once
#include <string>

// The product's fixed texts (resources/Texts.json), kept out of the code so they change
// without a rebuild. A missing text reads empty.
class QLProductTexts {
 public:
  // The customer-service number parents call.
  static std::string hotline();
  static std::string copyright();
  // Where parents write to customer service.
  static std::string serviceEmail();
  // The name of the product's official social-media account.
  static std::string officialAccount();
  // The maker's line at the foot of the about screen.
  static std::string legalNotice();

 private:
  static std::string text(const char* key);
};
