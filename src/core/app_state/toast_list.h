// ToastList: the window's notifications (kinds, durations, undo, the leaving state) as a list model.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexlo::core::app_state {

inline constexpr int kUndoToastMs = 5000;
inline constexpr int kDefaultToastMs = 4000;
inline constexpr int kToastLeaveMs = 160;

struct Toast {
  QString id = {};
  QString kind = {};  // "success", "danger", "info", "undo", "successBanner", "infoBanner", "viewOnly"
  QString title = {};
  QString message = {};
  std::optional<int> durationMs = {};
  std::function<void()> onUndo = {};
};

class ToastList : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
  // How long a card takes to enter and to leave: the view animates for as long as a dismissed
  // notification stays in the model.
  Q_PROPERTY(int leaveMs READ leaveMs CONSTANT)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    KindRole,
    TitleRole,
    MessageRole,
    LeavingRole,
    HasUndoRole,
    BannerRole,
    SpokenTextRole,
  };

  explicit ToastList(QObject* parent = nullptr);
  ~ToastList() override;

  // Shows a notification and starts its timer; answers its id.
  QString toast(Toast toast);
  Q_INVOKABLE QString toast(const QString& kind, const QString& message, const QString& title = QString(),
                            int durationMs = 0);
  // Removes it from `toasts`; it stays on screen as leaving for 160 ms (0 with reduced motion).
  Q_INVOKABLE void dismissToast(const QString& id);
  // Runs the undo action of an "undo" notification, then dismisses it.
  Q_INVOKABLE void undo(const QString& id);

  // The application state's list: shown notifications, oldest first, without leaving ones.
  std::vector<Toast> toasts() const;
  int count() const;
  bool reducedMotion() const { return reducedMotion_; }
  static int leaveMs() { return kToastLeaveMs; }
  void setReducedMotion(bool reduced);

  // Effective display duration of a toast.
  static int durationFor(const Toast& toast);
  // Title shown on a banner: its own, else "Success" / "Notice".
  static QString bannerTitle(const Toast& toast);
  // The card's name for assistive technology: "<title>: <message>" for a banner, else the message.
  static QString spokenText(const Toast& toast);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void countChanged();
  void reducedMotionChanged();
  // For assistive technology: every notification is announced politely.
  void announced(const QString& text);

 private:
  struct Entry {
    Toast toast;
    bool leaving = false;
    std::unique_ptr<QTimer> timer;
  };
  int indexOf(const QString& id) const;
  void removeRow(const QString& id);

  std::vector<Entry> entries_;
  bool reducedMotion_ = false;
};

}  // namespace vexlo::core::app_state
