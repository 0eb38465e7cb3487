/*
 * A bounded, blocking packet queue. One mutex guards it, and one condition variable wakes both
 * waiting pushers and waiting poppers. A flush frees every queued packet and bumps the serial, so
 * packets pushed afterwards carry the new serial. The destructor frees whatever is still queued.
 */
#include "videoplayer/PacketQueue.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace videoplayer {

PacketQueue::PacketQueue(std::size_t capacity) : capacity_(capacity) {}

PacketQueue::~PacketQueue() { clearLocked(); }

bool PacketQueue::push(AVPacket* packet) {
  std::unique_lock lock(mutex_);
  // Blocks while full; an abort ends the wait at once.
  changed_.wait(lock, [&] { return aborted_ || items_.size() < capacity_; });
  if (aborted_) {
    // Ownership passed in, so a refused packet is freed here and not by the caller.
    av_packet_free(&packet);
    return false;
  }
  items_.push_back({packet, serial_});
  changed_.notify_all();
  return true;
}

bool PacketQueue::pop(AVPacket*& packet, int& serial) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || !items_.empty(); });
  // After an abort, packets still queued stay there until flush or destruction frees them.
  if (aborted_) return false;
  packet = items_.front().packet;
  serial = items_.front().serial;
  items_.pop_front();
  changed_.notify_all();
  return true;
}

void PacketQueue::flush() {
  std::lock_guard lock(mutex_);
  clearLocked();
  // Items already popped keep their old serial, which is how consumers tell them apart as stale.
  ++serial_;
  changed_.notify_all();
}

int PacketQueue::serial() const {
  std::lock_guard lock(mutex_);
  return serial_;
}

bool PacketQueue::isFull() const {
  std::lock_guard lock(mutex_);
  return items_.size() >= capacity_;
}

void PacketQueue::abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  changed_.notify_all();
}

void PacketQueue::clearLocked() {
  for (auto& item : items_) av_packet_free(&item.packet);
  items_.clear();
}

}  // namespace videoplayer
