// Deep links: the command-line test for links, and the facility for URLs of the zantro-api scheme.
#pragma once

#include <QObject>
#include <QStringList>

#include <mutex>

namespace vexlo::host {

// An argument is a deep link when it contains "zantro-api:" anywhere, or "invite-open", or both
// "invite" and "token=" (so a plain https invitation link passes too). Case-sensitive.
bool isDeepLinkArgument(const QString& argument);
// The arguments that pass the test, in their order.
QStringList selectDeepLinkArguments(const QStringList& arguments);
// The arguments that are URLs of the registered scheme (what the desktop hands a scheme handler).
QStringList schemeUrls(const QStringList& arguments);

// The deep-link facility: the scheme URLs the process was started with, and a notification for
// the scheme URLs of every later launch attempt. Thread-safe reads.
class DeepLinkFacility : public QObject {
  Q_OBJECT
 public:
  explicit DeepLinkFacility(const QStringList& startupArguments, QObject* parent = nullptr);

  QStringList currentUrls() const;
  // Passes a later launch's arguments; emits urlsOpened with its scheme URLs, if any.
  void handleArguments(const QStringList& arguments);

 Q_SIGNALS:
  // "deep-link://new-url"
  void urlsOpened(const QStringList& urls);

 private:
  mutable std::mutex mutex_;
  QStringList currentUrls_;
};

}  // namespace vexlo::host
