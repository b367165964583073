// ActiveEnvironmentChannel: tells every window of the process which environment became active.
#pragma once

#include <QObject>
#include <QString>

namespace vexlo::core::environments {

// All windows share one database file, and one environment is active in the whole application:
// a window that activates one (or none) announces it here, and the windows on the same file take
// the flag into their lists without reading the database again. Lives on the UI thread.
class ActiveEnvironmentChannel : public QObject {
  Q_OBJECT

 public:
  static ActiveEnvironmentChannel& instance();

  // `environmentId` empty: none is active any more.
  void announce(const QObject* origin, const QString& databasePath, const QString& environmentId) {
    Q_EMIT activeEnvironmentChanged(origin, databasePath, environmentId);
  }

 Q_SIGNALS:
  void activeEnvironmentChanged(const QObject* origin, const QString& databasePath, const QString& environmentId);

 private:
  ActiveEnvironmentChannel() = default;
};

}  // namespace vexlo::core::environments
