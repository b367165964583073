// LocalStorage: string key/value preferences in one owner-only JSON file.
#include "core/local_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "core/app_paths.h"

namespace vexlo {

LocalStorage& LocalStorage::instance() {
  static LocalStorage store(QDir(paths::appDataDir()).filePath(QStringLiteral("local-storage.json")));
  return store;
}

LocalStorage::LocalStorage(QString filePath) : filePath_(std::move(filePath)) { load(); }

void LocalStorage::load() {
  QFile file(filePath_);
  if (!file.open(QIODevice::ReadOnly)) return;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.value().isString()) items_[it.key()] = it.value().toString();
  }
}

std::optional<QString> LocalStorage::getItem(const QString& key) const {
  std::lock_guard lock(mutex_);
  auto it = items_.find(key);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

QString LocalStorage::getItem(const QString& key, const QString& fallback) const {
  return getItem(key).value_or(fallback);
}

void LocalStorage::setItem(const QString& key, const QString& value) {
  std::lock_guard lock(mutex_);
  auto it = items_.find(key);
  if (it != items_.end() && it->second == value) return;
  items_[key] = value;
  persistLocked();
}

void LocalStorage::removeItem(const QString& key) {
  std::lock_guard lock(mutex_);
  if (items_.erase(key) == 0) return;
  persistLocked();
}

void LocalStorage::clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
  persistLocked();
}

void LocalStorage::persistLocked() const {
  QJsonObject object;
  for (const auto& [key, value] : items_) object.insert(key, value);
  QDir().mkpath(QFileInfo(filePath_).absolutePath());
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) return;
  // Restrict before any byte is written: preferences can include session pointers.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  if (!file.commit()) return;
  QFile::setPermissions(filePath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace vexlo
