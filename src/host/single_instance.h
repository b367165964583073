// SingleInstance: one process per user; a second launch hands its arguments over a local socket.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace vexlo::host {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The socket lives in the user's runtime directory ($XDG_RUNTIME_DIR), owner-only.
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // Path of the per-user socket.
  static QString socketPath();

  // Hands `arguments` to a running instance. True when one received them (this process
  // should then end); false when none runs.
  static bool handOver(const QStringList& arguments, int timeoutMs = 2000);

  // Starts listening as the running instance. False when the socket cannot be created.
  bool listen();

 Q_SIGNALS:
  // A later launch's arguments (without the program name), on the main thread.
  void argumentsReceived(const QStringList& arguments);

 private:
  void acceptConnection();

  QLocalServer server_;
};

}  // namespace vexlo::host
