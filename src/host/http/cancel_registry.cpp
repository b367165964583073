// HttpCancelRegistry and CancelToken: the lock is held only for one map operation.
#include "host/http/cancel_registry.h"

#include <utility>

namespace vexlo::host::http {

void CancelToken::trigger() {
  std::lock_guard lock(mutex_);
  // The exchange under the lock lets only the first trigger run the waker; holding the lock while
  // it runs is what makes clearWaker wait for it.
  if (triggered_.exchange(true, std::memory_order_acq_rel)) return;
  if (waker_) waker_();
}

void CancelToken::setWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
  // A trigger that came before the waker was set runs it at once, so an early cancel is not lost.
  if (triggered() && waker_) waker_();
}

void CancelToken::clearWaker() {
  std::lock_guard lock(mutex_);
  waker_ = nullptr;
}

void HttpCancelRegistry::registerToken(const std::string& requestId, CancelTokenPtr token) {
  CancelTokenPtr replaced;
  {
    std::lock_guard lock(mutex_);
    // For a new id operator[] first makes an empty slot; exchange then takes out the previous
    // token, possibly null.
    replaced = std::exchange(tokens_[requestId], std::move(token));
  }
  // `replaced` is released outside the lock; it is never triggered.
}

void HttpCancelRegistry::unregisterToken(const std::string& requestId) {
  // Declared before the lock guard, so the removed token is destroyed after the lock is released.
  CancelTokenPtr removed;
  std::lock_guard lock(mutex_);
  auto it = tokens_.find(requestId);
  if (it == tokens_.end()) return;
  removed = std::move(it->second);
  tokens_.erase(it);
}

CancelTokenPtr HttpCancelRegistry::take(const std::string& requestId) {
  std::lock_guard lock(mutex_);
  auto it = tokens_.find(requestId);
  // A second take of the same id answers null, so one registration is handed out at most once.
  if (it == tokens_.end()) return nullptr;
  CancelTokenPtr token = std::move(it->second);
  tokens_.erase(it);
  return token;
}

bool HttpCancelRegistry::contains(const std::string& requestId) const {
  std::lock_guard lock(mutex_);
  return tokens_.count(requestId) != 0;
}

}  // namespace vexlo::host::http
