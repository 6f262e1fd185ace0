#include "service/HashQueue.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace braxo::club {

int HashQueue::DefaultThreads() {
  return static_cast<int>(std::max(2u, std::thread::hardware_concurrency())) - 1;
}

HashQueue::HashQueue(int threads, int capacity) {
  const int count = threads > 0 ? threads : DefaultThreads();
  capacity_ = capacity > 0 ? static_cast<std::size_t>(capacity) : 32u * count;
  threads_.reserve(count);
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

HashQueue::~HashQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

bool HashQueue::TryPush(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ || jobs_.size() >= capacity_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void HashQueue::Work() {
  // A hash is worth waiting for, a table read is not: the request workers
  // take the processors first, and the hashes run on what they leave. (Linux
  // gives each thread its own nice value.) Failing to lower it changes
  // nothing but the order.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kHashNice);
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace braxo::club
