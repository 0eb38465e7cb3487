/*
 * Hands out one process-wide audio session, made on first use.
 */
#include "ui/AudioSession.h"

namespace ui {

AudioSession& AudioSession::sharedInstance() {
  static AudioSession session;
  return session;
}

}  // namespace ui
