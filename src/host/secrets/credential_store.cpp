// CredentialStore on QtKeychain: one job thread, the "no entry" rules and the failure texts.
#include "host/secrets/credential_store.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <deque>
#include <future>
#include <memory>
#include <mutex>

#include <qt6keychain/keychain.h>

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#define VEXLO_SECRET_SERVICE 1
#endif

#include "core/app_identity.h"
#include "core/text/utf8.h"

namespace vexlo::host::secrets {

namespace {

enum class Operation { Read, Write, Delete };

// Plain copies: the job's own texts are shared Qt data that its thread releases on its own.
struct Outcome {
  QKeychain::Error error = QKeychain::NoError;
  std::string detail;
  std::string data;
};

struct JobRequest {
  Operation operation = Operation::Read;
  QString account;
  QByteArray secret;
  std::shared_ptr<std::promise<Outcome>> outcome;
};

const QString kService = QString::fromLatin1(core::identity::kIdentifier);

#ifdef VEXLO_SECRET_SERVICE
// Whether a Secret Service can be asked at all: a session bus, and on it the service's name
// (running, or startable on demand).
bool secretServiceReachable() {
  const QString name = QStringLiteral("org.freedesktop.secrets");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
  if (registered.isValid() && registered.value()) return true;
  const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(name);
}
#endif

// The texts of a failed job. The keychain library reports a store it cannot reach (no session
// bus, no Secret Service) as a general error, so that case is told apart by looking for the
// service.
std::string failureText(QKeychain::Error error, const std::string& detail) {
  const std::string unreachable = "Couldn't access platform secure storage: " + detail;
  switch (error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::NoBackendAvailable: return unreachable;
    default: break;
  }
#ifdef VEXLO_SECRET_SERVICE
  if (!secretServiceReachable()) return unreachable;
#endif
  return "Platform secure storage failure: " + detail;
}

// The platform stores texts through C strings: a NUL would cut the key or the value short and
// silently address or store something else.
std::optional<std::string> refusedAttribute(const std::string& key, const std::string& value) {
  if (key.find('\0') != std::string::npos) return "Attribute account is invalid: contains a NUL character";
  if (value.find('\0') != std::string::npos) return "Attribute secret is invalid: contains a NUL character";
  return std::nullopt;
}

// The thread every keychain job runs on, started on first use, and the requests waiting for it.
// Requests travel through this queue under its own mutex rather than inside queued calls, so the
// hand-over between threads is plain to see (also to the thread sanitizer). The thread ends when
// the application object goes (nothing can be asked after that): a thread still running at exit
// would be torn down under its feet.
struct JobThread {
  std::mutex mutex;
  std::deque<JobRequest> pending;
  bool stopped = false;
  QObject* context = nullptr;
};

JobThread& jobThread() {
  static auto* const jobs = [] {
    auto* created = new JobThread();
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("credential-store"));
    thread->start();
    created->context = new QObject();
    created->context->moveToThread(thread);
    qAddPostRoutine([] {
      JobThread& self = jobThread();
      {
        std::lock_guard lock(self.mutex);
        self.stopped = true;
      }
      QThread* running = self.context->thread();
      running->quit();
      running->wait();
    });
    return created;
  }();
  return *jobs;
}

void startJob(JobRequest request) {
  QKeychain::Job* job = nullptr;
  switch (request.operation) {
    case Operation::Read: job = new QKeychain::ReadPasswordJob(kService); break;
    case Operation::Write: {
      auto* write = new QKeychain::WritePasswordJob(kService);
      write->setTextData(QString::fromUtf8(request.secret));
      job = write;
      break;
    }
    case Operation::Delete: job = new QKeychain::DeletePasswordJob(kService); break;
  }
  job->setAutoDelete(true);
  job->setKey(request.account);
  QObject::connect(job, &QKeychain::Job::finished, job, [outcome = request.outcome](QKeychain::Job* done) {
    Outcome result;
    result.error = done->error();
    result.detail = done->errorString().toStdString();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) result.data = read->binaryData().toStdString();
    outcome->set_value(std::move(result));
  });
  // The library queues it behind any job still running.
  job->start();
}

// On the job thread: starts every waiting request.
void startPending() {
  JobThread& jobs = jobThread();
  for (;;) {
    JobRequest next;
    {
      std::lock_guard lock(jobs.mutex);
      if (jobs.pending.empty()) return;
      next = std::move(jobs.pending.front());
      jobs.pending.pop_front();
    }
    startJob(std::move(next));
  }
}

// Runs one job and waits for its outcome.
Outcome run(Operation operation, const std::string& key, const std::string& value = {}) {
  JobThread& jobs = jobThread();
  auto outcome = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> result = outcome->get_future();
  {
    std::lock_guard lock(jobs.mutex);
    if (jobs.stopped) return Outcome{QKeychain::OtherError, "the application is ending", {}};
    jobs.pending.push_back({operation, QString::fromStdString(key), QByteArray::fromStdString(value), outcome});
  }
  QMetaObject::invokeMethod(jobs.context, &startPending, Qt::QueuedConnection);
  try {
    return result.get();
  } catch (const std::future_error&) {
    // The job thread ended with the application before the job ran.
    return Outcome{QKeychain::OtherError, "the application is ending", {}};
  }
}

}  // namespace

core::Result<void> CredentialStore::set(const std::string& key, const std::string& value) {
  if (auto refused = refusedAttribute(key, value)) return core::fail(*refused);
  const Outcome outcome = run(Operation::Write, key, value);
  if (outcome.error != QKeychain::NoError) return core::fail(failureText(outcome.error, outcome.detail));
  return {};
}

core::Result<std::optional<std::string>> CredentialStore::get(const std::string& key) {
  if (auto refused = refusedAttribute(key, {})) return core::fail(*refused);
  const Outcome outcome = run(Operation::Read, key);
  if (outcome.error == QKeychain::EntryNotFound) return std::optional<std::string>();
  if (outcome.error != QKeychain::NoError) return core::fail(failureText(outcome.error, outcome.detail));
  std::string value = outcome.data;
  if (!core::text::isValidUtf8(value)) return core::fail("Data is not UTF-8 encoded");
  return std::optional<std::string>(std::move(value));
}

core::Result<void> CredentialStore::remove(const std::string& key) {
  if (auto refused = refusedAttribute(key, {})) return core::fail(*refused);
  const Outcome outcome = run(Operation::Delete, key);
  if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
    return core::fail(failureText(outcome.error, outcome.detail));
  return {};
}

}  // namespace vexlo::host::secrets
