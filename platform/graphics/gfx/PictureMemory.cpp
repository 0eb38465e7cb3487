/*
 * Keeps a process-wide byte count in an atomic, plus one replaceable watch. After each increase,
 * add checks whether the count has just crossed the watch's mark, and it runs the callback outside
 * the lock.
 */
#include "gfx/PictureMemory.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace gfx {
namespace {

struct Watch {
  std::size_t mark = 0;
  std::function<void()> passed;
};

std::atomic<std::size_t> counted{0};
std::mutex watchMutex;
// Swapped whole, so a thread that crosses the mark calls a watch that stays alive meanwhile.
std::shared_ptr<const Watch>& watch() {
  // Never freed, so the watch stays usable for the life of the process.
  static auto* current = new std::shared_ptr<const Watch>(std::make_shared<Watch>());
  return *current;
}

}  // namespace

std::size_t PictureMemory::bytes() { return counted.load(std::memory_order_relaxed); }

void PictureMemory::setHighWaterMark(std::size_t mark, std::function<void()> passed) {
  auto next = std::make_shared<Watch>(Watch{mark, std::move(passed)});
  std::lock_guard lock(watchMutex);
  watch() = std::move(next);
}

void PictureMemory::add(std::size_t bytes) {
  if (bytes == 0) return;
  std::size_t before = counted.fetch_add(bytes, std::memory_order_relaxed);
  std::shared_ptr<const Watch> w;
  {
    std::lock_guard lock(watchMutex);
    w = watch();
  }
  // The value before fetch_add decides the crossing. With mark 1000, before 400 plus 600 bytes
  // fires; before 1000 plus 400 does not.
  if (w->mark > 0 && w->passed && before < w->mark && before + bytes >= w->mark) w->passed();
}

void PictureMemory::remove(std::size_t bytes) { counted.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace gfx
