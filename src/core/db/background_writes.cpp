// Background writes: a second connection to the window's file, one worker thread, answers posted back.
#include "core/db/background_writes.h"

#include <QCoroFuture>
#include <QFuture>
#include <QMetaObject>
#include <QPromise>
#include <QThread>

#include "core/db/repository.h"

namespace vexlo::core::db {

BackgroundWrites::BackgroundWrites(RepositoryRef window, QObject* context)
    : window_(std::move(window)), context_(context) {
  pool_.setMaxThreadCount(1);
}

BackgroundWrites::~BackgroundWrites() { pool_.waitForDone(); }

void BackgroundWrites::start(Body body, std::function<void(Result<void>)> answer) {
  Repository* window = window_();
  if (!window) {
    answer(Result<void>(fail("No database")));
    return;
  }
  if (window->isMemoryDb()) {
    answer(body(*window));
    return;
  }
  if (!connection_ || connection_->path() != window->path()) {
    pool_.waitForDone();
    connection_ = Repository::forFile(window->path());
  }
  // The window's wiring is read here, on its thread; the worker's copy answers with fixed values.
  const bool pushEnabled = window->pushEnabled();
  const std::optional<std::string> syncUser = window->syncUserId();
  QPointer<QObject> context = context_;
  RepositoryRef windowRef = window_;
  pool_.start([connection = connection_, body = std::move(body), answer = std::move(answer), pushEnabled, syncUser,
               context, windowRef] {
    connection->setSyncPushEnabled([pushEnabled] { return pushEnabled; });
    connection->setUserSyncUserId([syncUser] { return syncUser; });
    // Entries queued for the cloud are announced by the window's repository, on its thread.
    connection->setSyncQueueListener([context, windowRef] {
      QMetaObject::invokeMethod(
          context,
          [context, windowRef] {
            if (Repository* repository = context ? windowRef() : nullptr) repository->notifyQueued();
          },
          Qt::QueuedConnection);
    });
    answer(body(*connection));
  });
}

void BackgroundWrites::write(Body body, std::function<void(Result<void>)> done) {
  QPointer<QObject> context = context_;
  start(std::move(body), [context, done = std::move(done)](Result<void> result) {
    if (context && QThread::currentThread() == context->thread()) {
      done(std::move(result));
      return;
    }
    QMetaObject::invokeMethod(
        context,
        [context, done, result = std::move(result)]() mutable {
          if (context) done(std::move(result));
        },
        Qt::QueuedConnection);
  });
}

QCoro::Task<Result<void>> BackgroundWrites::write(Body body) {
  // The promise is answered from the worker itself, so an awaiting coroutine always resumes.
  auto promise = std::make_shared<QPromise<Result<void>>>();
  QFuture<Result<void>> future = promise->future();
  promise->start();
  start(std::move(body), [promise](Result<void> result) {
    promise->addResult(std::move(result));
    promise->finish();
  });
  co_return co_await future;
}

void BackgroundWrites::waitForDone() { pool_.waitForDone(); }

}  // namespace vexlo::core::db
