// LocalStorage: the per-installation string key/value store for preferences and small pointers.
#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace vexlo::core {

// Values are plain strings, as the keys' readers expect. The file lives in the app data
// directory with owner-only permissions. A missing, unreadable or corrupt file reads as an
// empty store, so every caller falls back to its defaults; a failed write keeps the values
// in memory for the rest of the run. Safe to use from several threads.
//
// Reads and changes act on memory at once; the file is written by one writer thread that
// coalesces a burst of changes (a pane drag, a reset of many keys) into one write, at most
// every kCoalesceMs. The callers, mostly the UI thread, never wait for the disk. flush() and
// the destructor write whatever is still pending, so nothing is lost when the process ends.
class LocalStorage {
 public:
  static constexpr int kCoalesceMs = 300;

  // The process-wide store in the app data directory (written out when the process exits).
  static LocalStorage& instance();

  explicit LocalStorage(QString filePath);
  ~LocalStorage();
  LocalStorage(const LocalStorage&) = delete;
  LocalStorage& operator=(const LocalStorage&) = delete;

  std::optional<QString> getItem(const QString& key) const;
  QString getItem(const QString& key, const QString& fallback) const;
  void setItem(const QString& key, const QString& value);
  void removeItem(const QString& key);
  // Empties the store (clearing the browsing data of a window).
  void clear();

  // Returns once every change made before the call has been written (or its write failed).
  void flush();
  // How many times the file has been written so far.
  std::uint64_t writeCount() const;

  const QString& filePath() const { return filePath_; }

 private:
  void load();
  // Records a change and wakes the writer; the mutex is held by the caller.
  void changedLocked();
  void writerLoop();
  bool writeFile(const std::map<QString, QString>& items) const;

  QString filePath_;
  mutable std::mutex mutex_;
  std::map<QString, QString> items_;
  std::condition_variable wake_;      // the writer: a change, a flush or the end
  std::condition_variable written_;   // flush(): a write finished
  std::uint64_t changes_ = 0;         // changes made so far
  std::uint64_t writtenChanges_ = 0;  // changes the last write covered
  std::uint64_t writes_ = 0;
  int flushWaiters_ = 0;
  bool stopping_ = false;
  std::thread writer_;  // started by the first change
};

}  // namespace vexlo::core
