/*
 * Reads each product text by key from the bundle's Texts JSON resource, loading that resource
 * again on every call.
 */
#include "core/util/QLProductTexts.h"

#include <nlohmann/json.hpp>

#include "fnd/Bundle.h"

std::string QLProductTexts::hotline() { return text("hotline"); }

std::string QLProductTexts::copyright() { return text("copyright"); }

std::string QLProductTexts::serviceEmail() { return text("serviceEmail"); }

std::string QLProductTexts::officialAccount() { return text("officialAccount"); }

std::string QLProductTexts::legalNotice() { return text("legalNotice"); }

std::string QLProductTexts::text(const char* key) {
  auto texts = fnd::Bundle::main().jsonResource("Texts");
  // A missing resource, a document that is not an object, an absent key or a value that is not a
  // string all read as empty.
  if (!texts || !texts->is_object()) return "";
  auto it = texts->find(key);
  return it != texts->end() && it->is_string() ? it->get<std::string>() : "";
}
