// CredentialStore on QtKeychain: one job thread, the "no entry" rules and the failure texts.
#include "host/secrets/credential_store.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThread>

#include <atomic>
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

struct CredentialStore::Outcome {
  QKeychain::Error error = QKeychain::NoError;
  QString detail;
  QByteArray data;
};

namespace {

const QString kService = QString::fromLatin1(identity::kIdentifier);

std::string utf8(const QString& text) { return text.toStdString(); }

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
std::string failureText(QKeychain::Error error, const QString& detail) {
  const std::string unreachable = "Couldn't access platform secure storage: " + utf8(detail);
  switch (error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::NoBackendAvailable: return unreachable;
    default: break;
  }
#ifdef VEXLO_SECRET_SERVICE
  if (!secretServiceReachable()) return unreachable;
#endif
  return "Platform secure storage failure: " + utf8(detail);
}

// The platform stores texts through C strings: a NUL would cut the key or the value short and
// silently address or store something else.
std::optional<std::string> refusedAttribute(const std::string& key, const std::string& value) {
  if (key.find('\0') != std::string::npos) return "Attribute account is invalid: contains a NUL character";
  if (value.find('\0') != std::string::npos) return "Attribute secret is invalid: contains a NUL character";
  return std::nullopt;
}

// The thread every keychain job runs on, started on first use. It ends when the application
// object goes (nothing can be asked after that): a thread still running at exit would be torn
// down under its feet.
std::atomic<bool> jobThreadStopped{false};

QObject* jobContext() {
  static QObject* context = nullptr;
  static std::once_flag started;
  std::call_once(started, [] {
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("credential-store"));
    thread->start();
    context = new QObject();
    context->moveToThread(thread);
    qAddPostRoutine([] {
      jobThreadStopped = true;
      QThread* running = context->thread();
      running->quit();
      running->wait();
    });
  });
  return context;
}

}  // namespace

CredentialStore::Outcome CredentialStore::run(Operation operation, const std::string& key, const std::string& value) {
  if (jobThreadStopped) return Outcome{QKeychain::OtherError, QStringLiteral("the application is ending"), {}};
  auto promise = std::make_shared<QPromise<Outcome>>();
  QFuture<Outcome> future = promise->future();
  promise->start();
  const QString account = QString::fromStdString(key);
  const QByteArray secret = QByteArray::fromStdString(value);
  QMetaObject::invokeMethod(
      jobContext(),
      [promise, operation, account, secret] {
        QKeychain::Job* job = nullptr;
        switch (operation) {
          case Operation::Read: job = new QKeychain::ReadPasswordJob(kService); break;
          case Operation::Write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(QString::fromUtf8(secret));
            job = write;
            break;
          }
          case Operation::Delete: job = new QKeychain::DeletePasswordJob(kService); break;
        }
        job->setAutoDelete(true);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, job, [promise](QKeychain::Job* done) {
          Outcome outcome;
          outcome.error = done->error();
          outcome.detail = done->errorString();
          if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) outcome.data = read->binaryData();
          promise->addResult(std::move(outcome));
          promise->finish();
        });
        job->start();
      },
      Qt::QueuedConnection);
  future.waitForFinished();
  return future.result();
}

Result<void> CredentialStore::set(const std::string& key, const std::string& value) {
  if (auto refused = refusedAttribute(key, value)) return fail(*refused);
  const Outcome outcome = run(Operation::Write, key, value);
  if (outcome.error != QKeychain::NoError) return fail(failureText(outcome.error, outcome.detail));
  return {};
}

Result<std::optional<std::string>> CredentialStore::get(const std::string& key) {
  if (auto refused = refusedAttribute(key, {})) return fail(*refused);
  const Outcome outcome = run(Operation::Read, key);
  if (outcome.error == QKeychain::EntryNotFound) return std::optional<std::string>();
  if (outcome.error != QKeychain::NoError) return fail(failureText(outcome.error, outcome.detail));
  std::string value = outcome.data.toStdString();
  if (!core::text::isValidUtf8(value)) return fail("Data is not UTF-8 encoded");
  return std::optional<std::string>(std::move(value));
}

Result<void> CredentialStore::remove(const std::string& key) {
  if (auto refused = refusedAttribute(key, {})) return fail(*refused);
  const Outcome outcome = run(Operation::Delete, key);
  if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
    return fail(failureText(outcome.error, outcome.detail));
  return {};
}

}  // namespace vexlo::host::secrets
