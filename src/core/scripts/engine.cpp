// The engine thread: starts SpiderMonkey once per process, keeps the parent context, serves as the
// watchdog that stops runs past their deadline, and shuts the engine down at process exit.
#include "core/scripts/internal/engine.h"

#include <jsapi.h>

#include <js/BuildId.h>
#include <js/Context.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/scripts/internal/run_control.h"

namespace vexlo::core::scripts::internal {

namespace {

using Clock = std::chrono::steady_clock;

// An interrupt request can find the script in a stretch that does not look at it; repeat it.
constexpr auto kInterruptRepeat = std::chrono::milliseconds(50);
// How long the process's exit waits for scripts that were told to stop.
constexpr auto kExitGrace = std::chrono::seconds(2);
constexpr std::size_t kEngineThreadStackBytes = 8 * 1024 * 1024;

// Without a build id the engine crashes when it first caches compiled code.
bool buildId(JS::BuildIdCharVector* id) {
  constexpr std::string_view kBuildId = "vexlo-" VEXLO_VERSION;
  return id->append(kBuildId.data(), kBuildId.size());
}

class Engine {
 public:
  // Never destroyed: worker threads may still be finishing while the process exits.
  static Engine& instance() {
    static Engine* const engine = new Engine;
    return *engine;
  }

  Result<JSRuntime*> parentRuntime() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (shuttingDown_) return fail(std::string(kWorkerFailed));
    if (!parent_) return fail(startError_);
    return JS_GetRuntime(parent_);
  }

  void watch(std::shared_ptr<RunControl> run) {
    const std::lock_guard lock(mutex_);
    runs_.push_back(Watched{std::move(run), nullptr, false});
    changed_.notify_all();
  }

  void unwatch(const RunControl& run) {
    const std::lock_guard lock(mutex_);
    std::erase_if(runs_, [&](const Watched& w) { return w.run.get() == &run; });
    changed_.notify_all();
  }

  void setContext(const RunControl& run, JSContext* cx) {
    const std::lock_guard lock(mutex_);
    for (Watched& w : runs_) {
      if (w.run.get() != &run) continue;
      w.cx = cx;
      if (cx && run.stopRequested()) JS_RequestInterruptCallback(cx);
    }
  }

  // At process exit. The engine must be shut down before the library's own static objects go,
  // or their destruction crashes; that needs every context gone first, so running scripts are
  // told to stop and given a moment. One that does not stop leaves the engine as it is.
  void shutDown() {
    std::unique_lock lock(mutex_);
    shuttingDown_ = true;
    exitDeadline_ = Clock::now() + kExitGrace;
    for (Watched& w : runs_) w.run->requestStop();
    changed_.notify_all();
    changed_.wait_until(lock, exitDeadline_ + kExitGrace, [this] { return finished_; });
  }

 private:
  struct Watched {
    std::shared_ptr<RunControl> run;
    JSContext* cx;  // while the worker has a live context
    bool expired;
  };

  Engine() {
    if (!startThread(kEngineThreadStackBytes, [this] { threadMain(); })) {
      const std::lock_guard lock(mutex_);
      started_ = finished_ = true;
      startError_ = "The script engine could not start";
    }
  }

  void threadMain() {
    std::string error;
    JSContext* parent = startEngine(error);
    {
      const std::lock_guard lock(mutex_);
      started_ = true;
      parent_ = parent;
      startError_ = std::move(error);
    }
    changed_.notify_all();
    const bool allStopped = watchDeadlines();
    if (parent && allStopped) {
      JS_DestroyContext(parent);
      JS_ShutDown();
    }
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }

  // JS_Init and the first context must come before any other context, on one thread.
  static JSContext* startEngine(std::string& error) {
    error = "The script engine could not start";
    // The interpreter alone: a fresh context starts faster, and a run is short.
    JS::DisableJitBackend();
    JS::SetProcessBuildIdOp(buildId);
    if (!JS_Init()) return nullptr;
    JSContext* parent = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (!parent) return nullptr;
    if (!JS::InitSelfHostedCode(parent)) return nullptr;
    error.clear();
    return parent;
  }

  // Expires runs at their deadlines and interrupts their contexts until they let go. Returns at
  // process exit: true once every run has ended, false when some did not end in time.
  bool watchDeadlines() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (shuttingDown_ && runs_.empty()) return true;
      if (shuttingDown_ && now >= exitDeadline_) return false;
      Clock::time_point wake = shuttingDown_ ? exitDeadline_ : Clock::time_point::max();
      for (Watched& w : runs_) {
        if (!w.expired && now >= w.run->deadline()) {
          w.expired = true;
          w.run->expire();
        }
        if (w.run->stopRequested()) {
          if (w.cx) JS_RequestInterruptCallback(w.cx);
          wake = std::min(wake, now + kInterruptRepeat);
        } else {
          wake = std::min(wake, w.run->deadline());
        }
      }
      if (wake == Clock::time_point::max())
        changed_.wait(lock);
      else
        changed_.wait_until(lock, wake);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  JSContext* parent_ = nullptr;
  std::string startError_;
  std::vector<Watched> runs_;
  bool shuttingDown_ = false;
  Clock::time_point exitDeadline_;
  bool finished_ = false;
};

// Made with the engine, so destroyed before the engine library's own static objects.
struct ExitGuard {
  ExitGuard() = default;
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
  ~ExitGuard() { Engine::instance().shutDown(); }
};

Engine& engine() {
  Engine& engine = Engine::instance();
  static const ExitGuard guard;
  return engine;
}

}  // namespace

Result<JSRuntime*> parentRuntime() { return engine().parentRuntime(); }
void watchRun(std::shared_ptr<RunControl> run) { engine().watch(std::move(run)); }
void unwatchRun(const RunControl& run) { engine().unwatch(run); }
void attachContext(const RunControl& run, JSContext* cx) { engine().setContext(run, cx); }
void detachContext(const RunControl& run) { engine().setContext(run, nullptr); }

bool startThread(std::size_t stackBytes, std::function<void()> work) {
  auto task = std::make_unique<std::function<void()>>(std::move(work));
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int failed = pthread_create(
      &thread, &attributes,
      [](void* raw) -> void* {
        const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(raw));
        (*work)();
        return nullptr;
      },
      task.get());
  pthread_attr_destroy(&attributes);
  if (failed != 0) return false;
  static_cast<void>(task.release());  // the thread owns it now
  return true;
}

}  // namespace vexlo::core::scripts::internal
