// SingleInstance: local-socket hand-over of a second launch's arguments.
#include "host/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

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
  return QDir(dir).filePath(QString::fromLatin1(identity::kIdentifier) + QStringLiteral(".instance"));
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray payload;
  {
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << arguments;
  }
  QDataStream frame(&socket);
  frame.setVersion(QDataStream::Qt_6_4);
  frame << payload;
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.read(1) == QByteArray(1, kAck);
}

bool SingleInstance::listen() {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  const QString path = socketPath();
  if (server_.listen(path)) return true;
  // A socket file left by a crashed process: nobody answers on it, so it can be replaced.
  if (server_.serverError() == QAbstractSocket::AddressInUseError) {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) return false;  // a live instance owns it
    QLocalServer::removeServer(path);
    return server_.listen(path);
  }
  return false;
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
