// A reply body read by simdjson against nlohmann's parser: where the fast read gives a value it
// is nlohmann's value to the bit, and the reply parser as a whole accepts and refuses what
// nlohmann's parser does. Read from a string with spare room too, which simdjson reads in place.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SameJson.h"
#include "net/JsonBodyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string roomy;
  roomy.reserve(size + 64);
  roomy.assign(body);

  fnd::Json reference;
  const bool parsed = net::JsonBodyParser::parseReference(body, reference);
  for (const std::string* text : {&body, static_cast<const std::string*>(&roomy)}) {
    fnd::Json fast;
    if (net::JsonBodyParser::parseFast(*text, fast) && (!parsed || !sameJson(fast, reference))) std::abort();
    fnd::Json value;
    if (net::JsonBodyParser::parse(*text, value) != parsed || !sameJson(value, reference)) std::abort();
  }
  return 0;
}
