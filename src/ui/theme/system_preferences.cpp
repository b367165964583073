// System appearance preferences from the freedesktop settings portal.
#include "ui/theme/system_preferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>

#include <optional>

namespace vexlo::ui {

namespace {

// The session bus of a desktop session, or none. Without an address the D-Bus library would
// "autolaunch" a private bus through X11: slow, and it leaves a daemon behind, so we only use a
// bus that a session announced or that systemd runs at its usual place.
std::optional<QDBusConnection> sessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return QDBusConnection::sessionBus();
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString socket = runtime + QStringLiteral("/bus");
  if (runtime.isEmpty() || !QFileInfo::exists(socket)) return std::nullopt;
  return QDBusConnection::connectToBus(QStringLiteral("unix:path=") + socket, QStringLiteral("vexlo-portal"));
}

// org.freedesktop.portal.Settings.Read answers a variant that may wrap another variant.
QVariant readPortalSetting(const QString& ns, const QString& key) {
  std::optional<QDBusConnection> maybeBus = sessionBus();
  if (!maybeBus || !maybeBus->isConnected()) return {};
  QDBusConnection& bus = *maybeBus;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << ns << key;
  const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  QVariant value = reply.arguments().first();
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

SystemPreferences SystemPreferences::read() {
  SystemPreferences preferences;
  // color-scheme: 0 no preference, 1 prefer dark, 2 prefer light.
  const QVariant scheme =
      readPortalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
  preferences.prefersLight = scheme.isValid() && scheme.toUInt() == 2;
  const QVariant animations =
      readPortalSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
  preferences.reducedMotion = animations.isValid() && !animations.toBool();
  return preferences;
}

}  // namespace vexlo::ui
