#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>

struct AVPacket;

namespace videoplayer {

// Packets of one stream between the reader and its decoder. Every packet carries the
// serial of the seek it belongs to: a seek bumps the serial and empties the queue, so the
// decoder knows to flush and to throw away what it still had. A null packet marks the end of
// the input (the decoder drains). Bounded by count so a fast reader cannot fill memory.
class PacketQueue {
 public:
  explicit PacketQueue(std::size_t capacity = 64);
  ~PacketQueue();
  PacketQueue(const PacketQueue&) = delete;
  PacketQueue& operator=(const PacketQueue&) = delete;

  // Takes the packet (null: end marker) with the current serial. False when aborted.
  // Waits while full.
  bool push(AVPacket* packet);
  // The next packet and its serial; false when aborted. Waits while empty.
  bool pop(AVPacket*& packet, int& serial);
  // Drops everything queued and starts a new serial.
  void flush();
  int serial() const;
  bool isFull() const;
  // Wakes every waiter for good.
  void abort();

 private:
  struct Item {
    AVPacket* packet;
    int serial;
  };
  void clearLocked();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;
  std::size_t capacity_;
  int serial_ = 0;
  bool aborted_ = false;
};

}  // namespace videoplayer
