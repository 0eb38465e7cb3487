/*
 * Serves GLib's default context from the run loop. prepare acquires the context, prepares and
 * queries it, and adds its descriptors to the loop's poll set; dispatch copies the poll results
 * back, then checks, dispatches and releases. acquired_ carries the acquisition from prepare to
 * dispatch.
 */
#include "webview/GlibContextSource.h"

namespace webview {

std::optional<fnd::Seconds> GlibContextSource::prepare(std::vector<pollfd>& fds) {
  GMainContext* context = g_main_context_default();
  acquired_ = g_main_context_acquire(context);
  glibFds_.clear();
  // When another thread owns the context, nothing is polled and no time-out is set.
  if (!acquired_) return std::nullopt;
  g_main_context_prepare(context, &maxPriority_);
  gint timeoutMs = -1;
  // Starts with 8 slots; when the query needs more, say 11, the vector grows to 11 and the query
  // runs again.
  glibFds_.resize(8);
  for (;;) {
    gint needed = g_main_context_query(context, maxPriority_, &timeoutMs, glibFds_.data(),
                                       static_cast<gint>(glibFds_.size()));
    if (needed <= static_cast<gint>(glibFds_.size())) {
      glibFds_.resize(static_cast<std::size_t>(needed));
      break;
    }
    glibFds_.resize(static_cast<std::size_t>(needed));
  }
  for (const auto& f : glibFds_) fds.push_back(pollfd{f.fd, static_cast<short>(f.events), 0});
  if (timeoutMs < 0) return std::nullopt;
  return fnd::Seconds(timeoutMs / 1000.0);
}

void GlibContextSource::dispatch(const pollfd* fds, std::size_t count) {
  if (!acquired_) return;
  GMainContext* context = g_main_context_default();
  // Results are paired by position with the descriptors prepare appended.
  for (std::size_t i = 0; i < glibFds_.size() && i < count; ++i) {
    glibFds_[i].revents = static_cast<gushort>(fds[i].revents);
  }
  // Cleared before dispatching, so a dispatch without a new prepare does nothing.
  acquired_ = false;
  if (g_main_context_check(context, maxPriority_, glibFds_.data(), static_cast<gint>(glibFds_.size()))) {
    g_main_context_dispatch(context);
  }
  g_main_context_release(context);
}

}  // namespace webview
