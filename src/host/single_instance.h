// SingleInstance: one process per user; a second launch hands its arguments over a local socket.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <chrono>

namespace vexlo::host {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class HandOver {
    Delivered,     // the running instance holds the arguments: this process ends
    NoInstance,    // nobody listens (no socket, or a stale one from a crash): become the instance
    Unresponsive,  // an instance listens but did not acknowledge in time (paused, hung)
  };
  enum class Listen {
    Listening,        // this process is the running instance
    InstanceRunning,  // another process listens on the socket (answering or not)
    Unavailable,      // the socket cannot be created (no usable runtime directory)
  };

  // How long a second launch keeps trying before it gives up on a silent instance.
  static constexpr std::chrono::milliseconds kPatience{6000};
  // What a launch prints before it ends because the running instance does not answer.
  static const char* const kUnresponsiveMessage;

  // The socket lives in the user's runtime directory ($XDG_RUNTIME_DIR), owner-only.
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // Path of the per-user socket.
  static QString socketPath();

  // Hands `arguments` to a running instance, waiting up to `patience` for its acknowledgement:
  // a busy instance answers late, and one that went away mid-way is looked for again.
  static HandOver handOver(const QStringList& arguments, std::chrono::milliseconds patience = kPatience);

  // Starts listening as the running instance. Only a socket nobody listens on is replaced;
  // one whose owner is merely slow to accept stays its owner's.
  Listen listen();

 Q_SIGNALS:
  // A later launch's arguments (without the program name), on the main thread.
  void argumentsReceived(const QStringList& arguments);

 private:
  void acceptConnection();

  QLocalServer server_;
};

}  // namespace vexlo::host
