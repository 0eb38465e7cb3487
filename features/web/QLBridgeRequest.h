#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// Parameters of a bridge call: absent when the request had no "?", else the pairs of its
// query with their escapes kept.
using QLBridgeParams = std::optional<std::map<std::string, std::string>>;

// A page's bridge request, "hybird://method/NAME?k=v&...", read into the calls it asks for.
// "cmdQueue" is a batch: its "cmdQueue" parameter escapes a list "['request',...]" whose
// items are requests again, each escaped once more than the batch. What a page sends is
// hostile until shown otherwise, so reading is bounded: batches nest at most kMaxBatchDepth
// deep and one request yields at most kMaxCallsPerBatch calls; the rest are dropped and
// said so. Reading has no effect; the caller decides what each call does.
struct QLBridgeRequest {
  struct Call {
    std::string method;
    QLBridgeParams params;
  };

  static constexpr const char* kPrefix = "hybird://method/";
  // How deep batches may nest: deeper ones would only exhaust the stack.
  static constexpr int kMaxBatchDepth = 8;
  // Pages call the app on a parent's taps; more calls than these are a page gone wrong.
  static constexpr int kMaxCallsPerBatch = 10;

  std::vector<Call> calls;
  // Calls beyond kMaxCallsPerBatch were asked for and dropped.
  bool droppedCalls = false;
  // A batch nested deeper than kMaxBatchDepth was dropped.
  bool droppedDeepBatch = false;

  // nullopt unless `url` is a bridge request (starts with kPrefix).
  static std::optional<QLBridgeRequest> read(const std::string& url);

  // The address an "openBrowser" call may open: its "url" parameter unescaped, only when it
  // is an http(s) address with a host; an address without one ("https:x") opens nothing a
  // parent could want.
  static std::optional<std::string> webPageToOpen(const QLBridgeParams& params);
};
