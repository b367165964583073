// Writes of a window that are too large for the UI thread, run on a second connection on a worker.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <string>

#include "core/result.h"

namespace vexlo::core::db {

class Repository;

// A history entry carries a whole response and an import thousands of rows: writing them takes
// tens to hundreds of milliseconds that the UI thread must not spend. SQLite serves one thread per
// connection at a time, so the writes run on a connection of their own to the window's file (WAL
// lets the window's connection read meanwhile) and on a single thread, which keeps them in the
// order they were queued. An in-memory database has no second connection (it would be another,
// empty database): its writes run at once, on the caller's thread.
class BackgroundWrites {
 public:
  using RepositoryRef = std::function<Repository*()>;
  using Body = std::function<Result<void>(Repository&)>;

  // `window` is the window's repository; answers are delivered on the thread of `context`, and
  // dropped once it is gone.
  BackgroundWrites(RepositoryRef window, QObject* context);
  // Waits for the writes still queued: an entry queued just before a window closes still lands.
  ~BackgroundWrites();
  BackgroundWrites(const BackgroundWrites&) = delete;
  BackgroundWrites& operator=(const BackgroundWrites&) = delete;

  // Queues `body`; `done` gets its result on the context's thread.
  void write(Body body, std::function<void(Result<void>)> done);
  // The same, awaited.
  QCoro::Task<Result<void>> write(Body body);
  void waitForDone();

 private:
  // Runs `body` (at once for an in-memory database) and hands its result to `answer` on the
  // thread that ran it.
  void start(Body body, std::function<void(Result<void>)> answer);

  RepositoryRef window_;
  QPointer<QObject> context_;
  std::shared_ptr<Repository> connection_;
  QThreadPool pool_;
};

}  // namespace vexlo::core::db
