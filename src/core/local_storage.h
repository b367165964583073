// LocalStorage: the per-installation string key/value store for preferences and small pointers.
#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace vexlo {

// Values are plain strings, as the keys' readers expect. The file lives in the app data
// directory with owner-only permissions. A missing, unreadable or corrupt file reads as an
// empty store, so every caller falls back to its defaults; a failed write keeps the values
// in memory for the rest of the run. Safe to use from several threads.
class LocalStorage {
 public:
  // The process-wide store in the app data directory.
  static LocalStorage& instance();

  explicit LocalStorage(QString filePath);

  std::optional<QString> getItem(const QString& key) const;
  QString getItem(const QString& key, const QString& fallback) const;
  void setItem(const QString& key, const QString& value);
  void removeItem(const QString& key);
  // Empties the store (clearing the browsing data of a window).
  void clear();

  const QString& filePath() const { return filePath_; }

 private:
  void load();
  void persistLocked() const;

  QString filePath_;
  mutable std::mutex mutex_;
  std::map<QString, QString> items_;
};

}  // namespace vexlo
