// Deep links: argument test and the scheme-URL facility.
#include "host/deep_links.h"

#include "core/app_identity.h"

namespace vexlo::host {

bool isDeepLinkArgument(const QString& argument) {
  return argument.contains(QLatin1String("zantro-api:")) || argument.contains(QLatin1String("invite-open")) ||
         (argument.contains(QLatin1String("invite")) && argument.contains(QLatin1String("token=")));
}

QStringList selectDeepLinkArguments(const QStringList& arguments) {
  // Order and duplicates are kept as given.
  QStringList links;
  for (const QString& argument : arguments) {
    if (isDeepLinkArgument(argument)) links.append(argument);
  }
  return links;
}

QStringList schemeUrls(const QStringList& arguments) {
  // The prefix is the registered scheme followed by ':', compared without regard to case below.
  const QString prefix = QString::fromLatin1(core::identity::kDeepLinkScheme) + QLatin1Char(':');
  QStringList urls;
  for (const QString& argument : arguments) {
    // Scheme names are case-insensitive; the desktop passes the URL as its only argument.
    if (argument.startsWith(prefix, Qt::CaseInsensitive)) urls.append(argument);
  }
  return urls;
}

DeepLinkFacility::DeepLinkFacility(const QStringList& startupArguments, QObject* parent)
    : QObject(parent), currentUrls_(schemeUrls(startupArguments)) {}

QStringList DeepLinkFacility::currentUrls() const {
  std::lock_guard lock(mutex_);
  return currentUrls_;
}

void DeepLinkFacility::handleArguments(const QStringList& arguments) {
  const QStringList urls = schemeUrls(arguments);
  // A launch without scheme URLs leaves the stored list unchanged and emits nothing. Otherwise the
  // list is replaced, not appended to, and the lock is released before the emit.
  if (urls.isEmpty()) return;
  {
    std::lock_guard lock(mutex_);
    currentUrls_ = urls;
  }
  Q_EMIT urlsOpened(urls);
}

}  // namespace vexlo::host
