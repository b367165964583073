// ToastList: timers, dismissal with a short leaving state, undo, and the list model.
#include "core/app_state/toast_list.h"

#include <QUuid>

namespace vexlo::core::app_state {

namespace {

// Banners show a title (their own or one by kind) above the message.
bool isBanner(const QString& kind) {
  // Only these three kinds count as banners; every other kind, including an empty one, shows its
  // own title as stored.
  return kind == QLatin1String("successBanner") || kind == QLatin1String("infoBanner") ||
         kind == QLatin1String("viewOnly");
}

}  // namespace

ToastList::ToastList(QObject* parent) : QAbstractListModel(parent) {}

ToastList::~ToastList() = default;

// An absent or non-positive duration falls back to the kind's default: an "undo" toast with no
// duration gets 5000 ms, any other kind 4000 ms, and a toast with durationMs 2500 keeps 2500.
int ToastList::durationFor(const Toast& toast) {
  if (toast.durationMs && *toast.durationMs > 0) return *toast.durationMs;
  return toast.kind == QLatin1String("undo") ? kUndoToastMs : kDefaultToastMs;
}

// Any non-empty own title wins; a kind with no default title ("viewOnly", or a non-banner) returns
// the empty title unchanged.
QString ToastList::bannerTitle(const Toast& toast) {
  if (!toast.title.isEmpty()) return toast.title;
  if (toast.kind == QLatin1String("successBanner")) return QStringLiteral("Success");
  if (toast.kind == QLatin1String("infoBanner")) return QStringLiteral("Notice");
  return toast.title;
}

QString ToastList::spokenText(const Toast& toast) {
  return isBanner(toast.kind) ? bannerTitle(toast) + QStringLiteral(": ") + toast.message : toast.message;
}

// The row is appended before its timer starts, so a timeout can always find the entry; the
// announced text uses the same banner title the model shows, e.g. a "successBanner" with no title
// and message "Saved" announces "Success: Saved", while an untitled non-banner announces just its
// message.
QString ToastList::toast(Toast toast) {
  toast.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString id = toast.id;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
  timer->setInterval(durationFor(toast));
  connect(timer.get(), &QTimer::timeout, this, [this, id] { dismissToast(id); });

  // The new row index equals the size before the push, which is what beginInsertRows needs.
  const int row = static_cast<int>(entries_.size());
  beginInsertRows(QModelIndex(), row, row);
  entries_.push_back(Entry{std::move(toast), false, std::move(timer)});
  endInsertRows();
  entries_.back().timer->start();
  Q_EMIT countChanged();

  const Toast& shown = entries_.back().toast;
  const QString title = isBanner(shown.kind) ? bannerTitle(shown) : shown.title;
  Q_EMIT announced(title.isEmpty() ? shown.message : title + QStringLiteral(": ") + shown.message);
  return id;
}

QString ToastList::toast(const QString& kind, const QString& message, const QString& title, int durationMs) {
  Toast t;
  t.kind = kind;
  t.message = message;
  t.title = title;
  // Zero or a negative value leaves durationMs empty, so durationFor picks the kind's default.
  if (durationMs > 0) t.durationMs = durationMs;
  return toast(std::move(t));
}

// Linear search by id; -1 means the toast was already removed or never existed.
int ToastList::indexOf(const QString& id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].toast.id == id) return static_cast<int>(i);
  }
  return -1;
}

void ToastList::dismissToast(const QString& id) {
  const int row = indexOf(id);
  // A second dismissal of a leaving toast, or a stale timer, is ignored, so the leave timer is
  // never restarted.
  if (row < 0 || entries_[static_cast<std::size_t>(row)].leaving) return;
  Entry& entry = entries_[static_cast<std::size_t>(row)];
  entry.leaving = true;
  entry.timer->stop();
  entry.toast.onUndo = nullptr;  // the undo is reachable only while the notification is shown
  Q_EMIT dataChanged(index(row), index(row), {LeavingRole, HasUndoRole});
  // count excludes leaving rows, so it drops now even though the row stays in the model.
  Q_EMIT countChanged();
  if (reducedMotion_) {
    removeRow(id);
    return;
  }
  // The same timer is reused for the leave phase: its dismiss connection must be dropped first, or
  // the next timeout would also call dismissToast.
  disconnect(entry.timer.get(), nullptr, this, nullptr);
  connect(entry.timer.get(), &QTimer::timeout, this, [this, id] { removeRow(id); });
  entry.timer->start(kToastLeaveMs);
}

void ToastList::removeRow(const QString& id) {
  const int row = indexOf(id);
  if (row < 0) return;
  beginRemoveRows(QModelIndex(), row, row);
  // The timer may be the sender of this call: let it finish before it is destroyed.
  entries_[static_cast<std::size_t>(row)].timer.release()->deleteLater();
  // Erasing shifts later rows down by one, which is why rows are always looked up by id rather
  // than kept.
  entries_.erase(entries_.begin() + row);
  endRemoveRows();
}

void ToastList::undo(const QString& id) {
  const int row = indexOf(id);
  if (row < 0) return;
  Entry& entry = entries_[static_cast<std::size_t>(row)];
  // Leaving toasts have had onUndo cleared already, so an undo clicked during the leave animation
  // does nothing.
  if (entry.leaving || !entry.toast.onUndo) return;
  std::function<void()> action = std::move(entry.toast.onUndo);
  entry.toast.onUndo = nullptr;
  // The action may add or remove toasts and so reallocate entries_; entry is not used after this
  // call, and dismissToast looks the row up again.
  action();
  dismissToast(id);
}

std::vector<Toast> ToastList::toasts() const {
  std::vector<Toast> list;
  for (const Entry& entry : entries_) {
    // Each copy carries the toast's onUndo function along with its text.
    if (!entry.leaving) list.push_back(entry.toast);
  }
  return list;
}

int ToastList::count() const {
  int n = 0;
  // Unlike rowCount, leaving rows are skipped: three rows with one leaving give a count of 2 but a
  // rowCount of 3.
  for (const Entry& entry : entries_) n += entry.leaving ? 0 : 1;
  return n;
}

void ToastList::setReducedMotion(bool reduced) {
  if (reducedMotion_ == reduced) return;
  // Only dismissals made after this point are affected; toasts already leaving still wait for
  // their timer.
  reducedMotion_ = reduced;
  Q_EMIT reducedMotionChanged();
}

int ToastList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant ToastList::data(const QModelIndex& index, int role) const {
  // Rows past the end, e.g. from a stale index after a removal, answer an empty QVariant.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
  const bool banner = isBanner(entry.toast.kind);
  switch (role) {
    case IdRole: return entry.toast.id;
    case KindRole: return entry.toast.kind;
    case TitleRole: return banner ? bannerTitle(entry.toast) : entry.toast.title;
    case MessageRole: return entry.toast.message;
    case LeavingRole: return entry.leaving;
    // Only "undo" toasts with an action still attached report an undo; other kinds never do, even
    // with onUndo set.
    case HasUndoRole: return entry.toast.kind == QLatin1String("undo") && static_cast<bool>(entry.toast.onUndo);
    case BannerRole: return banner;
    case SpokenTextRole: return spokenText(entry.toast);
    default: return {};
  }
}

QHash<int, QByteArray> ToastList::roleNames() const {
  return {{IdRole, "toastId"},      {KindRole, "kind"},       {TitleRole, "title"},   {MessageRole, "message"},
          {LeavingRole, "leaving"}, {HasUndoRole, "hasUndo"}, {BannerRole, "banner"}, {SpokenTextRole, "spokenText"}};
}

}  // namespace vexlo::core::app_state
