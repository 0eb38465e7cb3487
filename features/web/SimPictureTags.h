#pragma once
#include <string_view>
#include <vector>

// The picture tags of a question's HTML: what the case-insensitive pattern
// <img[^>]+src=['"]([^'"]+)['"][^>]*> matches, leftmost first and without overlap, each
// from its "<img" to its closing '>'. A question comes from the server and may inline a
// whole formula picture as a data address in one tag; a backtracking regex matcher
// recurses once a character there and overflows the stack, so the tags are found in one
// pass, in time and memory linear in the text whatever it holds.
struct SimPictureTags {
  // Views into `html`.
  static std::vector<std::string_view> find(std::string_view html);
};
