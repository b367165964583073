// LocalStorage: string key/value preferences in one owner-only JSON file, written off the caller's thread.
#include "core/local_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <chrono>

#include "core/app_paths.h"

namespace vexlo::core {

LocalStorage& LocalStorage::instance() {
  // A function-local static: its destructor runs when the process exits normally and writes
  // what the last coalescing window still held.
  static LocalStorage store(QDir(paths::appDataDir()).filePath(QStringLiteral("local-storage.json")));
  return store;
}

LocalStorage::LocalStorage(QString filePath) : filePath_(std::move(filePath)) { load(); }

LocalStorage::~LocalStorage() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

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
  changedLocked();
}

void LocalStorage::removeItem(const QString& key) {
  std::lock_guard lock(mutex_);
  if (items_.erase(key) == 0) return;
  changedLocked();
}

void LocalStorage::clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
  changedLocked();
}

void LocalStorage::changedLocked() {
  ++changes_;
  // The thread starts with the first change: a process that only reads never needs one.
  if (!writer_.joinable() && !stopping_) writer_ = std::thread([this] { writerLoop(); });
  wake_.notify_all();
}

void LocalStorage::flush() {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return;  // nothing was ever changed
  const std::uint64_t target = changes_;
  ++flushWaiters_;
  wake_.notify_all();
  written_.wait(lock, [&] { return writtenChanges_ >= target; });
  --flushWaiters_;
}

std::uint64_t LocalStorage::writeCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void LocalStorage::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || changes_ != writtenChanges_; });
    if (changes_ == writtenChanges_) return;  // stopping with nothing left to write
    // Let the rest of a burst join this write, unless someone waits for it or we are ending.
    wake_.wait_for(lock, std::chrono::milliseconds(kCoalesceMs), [&] { return stopping_ || flushWaiters_ > 0; });
    const std::map<QString, QString> snapshot = items_;
    const std::uint64_t covered = changes_;
    lock.unlock();
    // A failed write keeps the values in memory; the next change tries again.
    const bool wrote = writeFile(snapshot);
    lock.lock();
    if (wrote) ++writes_;
    writtenChanges_ = covered;
    written_.notify_all();
  }
}

bool LocalStorage::writeFile(const std::map<QString, QString>& items) const {
  QJsonObject object;
  for (const auto& [key, value] : items) object.insert(key, value);
  QDir().mkpath(QFileInfo(filePath_).absolutePath());
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Restrict before any byte is written: preferences can include session pointers.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  if (!file.commit()) return false;
  return QFile::setPermissions(filePath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace vexlo::core
