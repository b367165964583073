// HttpCancelRegistry: request id → cancellation token of the execution running under that id.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vexlo::host::http {

// A one-shot signal that work checks between steps. Triggering is idempotent. The execution that
// owns it installs a waker so that a trigger interrupts its transfer loop immediately instead of
// at the next poll.
class CancelToken {
 public:
  void trigger();
  bool triggered() const { return triggered_.load(std::memory_order_acquire); }

  // Runs `waker` on every later trigger (and at once when already triggered). Clearing it
  // waits for a trigger that is running it, so the waker's target may be destroyed afterwards.
  void setWaker(std::function<void()> waker);
  void clearWaker();

 private:
  std::atomic<bool> triggered_{false};
  std::mutex mutex_;
  std::function<void()> waker_;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

class HttpCancelRegistry {
 public:
  // Inserts `token` under `requestId`, dropping (not triggering) any token stored there.
  void registerToken(const std::string& requestId, CancelTokenPtr token);
  // Removes the entry under `requestId`, whatever token it holds.
  void unregisterToken(const std::string& requestId);
  // Removes and answers the entry under `requestId`.
  CancelTokenPtr take(const std::string& requestId);
  bool contains(const std::string& requestId) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, CancelTokenPtr> tokens_;
};

}  // namespace vexlo::host::http
