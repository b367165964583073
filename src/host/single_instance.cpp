// SingleInstance: local-socket hand-over of a second launch's arguments.
#include "host/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include "core/app_identity.h"

namespace vexlo::host {

namespace {
// The peer sends one length-prefixed QStringList and waits for a one-byte acknowledgement,
// so it only reports success once the running process holds the arguments.
constexpr char kAck = 'k';
}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() { server_.close(); }

QString SingleInstance::socketPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return QDir(dir).filePath(QString::fromLatin1(core::identity::kIdentifier) + QStringLiteral(".instance"));
}

namespace {

// Connect errors that prove nobody listens: no socket file, or a file no process accepts on
// (left by a crash). A time-out is not one of them: a listener whose queue is full is alive.
bool nobodyListens(QLocalSocket::LocalSocketError error) {
  return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
}

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
}

}  // namespace

const char* const SingleInstance::kUnresponsiveMessage =
    "Vexlo is already running but does not respond. Close it (or end its process) and start "
    "Vexlo again.";

SingleInstance::HandOver SingleInstance::handOver(const QStringList& arguments, std::chrono::milliseconds patience) {
  QByteArray payload;
  {
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << arguments;
  }
  const QDeadlineTimer deadline(patience);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(remainingMs(deadline))) {
      // A full accept queue times out: the instance is busy, keep knocking. Anything else
      // (nobody listens, no usable socket) means there is no instance to hand over to.
      if (socket.error() == QLocalSocket::SocketTimeoutError) continue;
      return HandOver::NoInstance;
    }
    QDataStream frame(&socket);
    frame.setVersion(QDataStream::Qt_6_4);
    frame << payload;
    socket.flush();  // a few hundred bytes: they fit in the socket's buffer even if nobody reads
    // Sent once per connection: the instance acts on every frame it reads, so a second copy
    // would deliver the links twice.
    while (!deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState) {
      if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(remainingMs(deadline))) {
        return socket.read(1) == QByteArray(1, kAck) ? HandOver::Delivered : HandOver::Unresponsive;
      }
    }
    if (socket.state() == QLocalSocket::ConnectedState) break;  // still silent at the deadline
    // The instance closed the connection without answering (it was ending): look again, a
    // socket nobody listens on any more means this launch becomes the instance.
    QThread::msleep(50);
  }
  return HandOver::Unresponsive;
}

SingleInstance::Listen SingleInstance::listen() {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  const QString path = socketPath();
  if (server_.listen(path)) return Listen::Listening;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) return Listen::Unavailable;
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500) || !nobodyListens(probe.error())) {
    // A live instance owns it, even a paused one that never accepts: replacing its socket
    // would leave two instances over one database.
    return Listen::InstanceRunning;
  }
  // A socket file left by a crashed process: nobody answers on it, so it can be replaced.
  QLocalServer::removeServer(path);
  return server_.listen(path) ? Listen::Listening : Listen::Unavailable;
}

void SingleInstance::acceptConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream in(socket);
      in.setVersion(QDataStream::Qt_6_4);
      in.startTransaction();
      QByteArray payload;
      in >> payload;
      if (!in.commitTransaction()) return;  // wait for the rest of the frame
      QStringList arguments;
      QDataStream decode(payload);
      decode.setVersion(QDataStream::Qt_6_4);
      decode >> arguments;
      if (decode.status() != QDataStream::Ok) {
        socket->disconnectFromServer();
        return;
      }
      socket->write(QByteArray(1, kAck));
      socket->flush();
      Q_EMIT argumentsReceived(arguments);
    });
  }
}

}  // namespace vexlo::host
