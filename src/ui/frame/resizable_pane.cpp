// ResizablePane: stored size, pointer drag with the edge rule, keyboard steps.
#include "ui/frame/resizable_pane.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

#include "core/local_storage.h"

namespace vexlo::ui {

namespace {
constexpr double kKeyStep = 16;
// During a long drag the size reaches the store at most this often (it is stored once more
// when the drag ends), so a drag costs a write or two, not one per pointer move.
constexpr qint64 kDragStoreIntervalMs = 500;
}  // namespace

ResizablePane::ResizablePane(QObject* parent) : QObject(parent) {
  connect(this, &ResizablePane::sizeChanged, this, &ResizablePane::sizeDescriptionChanged);
  connect(this, &ResizablePane::configChanged, this, &ResizablePane::sizeDescriptionChanged);
}

ResizablePane::~ResizablePane() {
  // A pane destroyed mid-drag (its window closed, "Reset layout" rebuilt it) still keeps the
  // last size and gives the cursor back.
  if (dragging_) {
    store();
    QGuiApplication::restoreOverrideCursor();
  }
}

QString ResizablePane::sizeDescription() const {
  auto number = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
  return QString::number(qRound(size_)) + QStringLiteral(" (") + number(limits_.minimum) + QChar(0x2013) +
         number(limits_.maximum) + QLatin1Char(')');
}

void ResizablePane::setPane(const QString& pane) {
  if (pane == QLatin1String("history")) {
    limits_ = core::app_state::panes::kHistory;
  } else if (pane == QLatin1String("rightSidebar")) {
    limits_ = core::app_state::panes::kRightSidebar;
  } else if (pane == QLatin1String("requestEditor")) {
    limits_ = core::app_state::panes::kRequestEditor;
  } else {
    limits_ = core::app_state::panes::kSidebar;
  }
  pane_ = pane;
  Q_EMIT configChanged();
  if (complete_) reload();
}

QString ResizablePane::edge() const {
  switch (edge_) {
    case core::app_state::HandleEdge::Left: return QStringLiteral("left");
    case core::app_state::HandleEdge::Right: return QStringLiteral("right");
    case core::app_state::HandleEdge::Top: return QStringLiteral("top");
    case core::app_state::HandleEdge::Bottom: return QStringLiteral("bottom");
  }
  return QStringLiteral("right");
}

void ResizablePane::setEdge(const QString& edge) {
  if (edge == QLatin1String("left")) {
    edge_ = core::app_state::HandleEdge::Left;
  } else if (edge == QLatin1String("top")) {
    edge_ = core::app_state::HandleEdge::Top;
  } else if (edge == QLatin1String("bottom")) {
    edge_ = core::app_state::HandleEdge::Bottom;
  } else {
    edge_ = core::app_state::HandleEdge::Right;
  }
  Q_EMIT configChanged();
}

void ResizablePane::componentComplete() {
  complete_ = true;
  reload();
}

void ResizablePane::reload() {
  const double stored =
      core::app_state::paneSizeFromStored(core::LocalStorage::instance().getItem(limits_.key), limits_);
  if (stored == size_) return;
  size_ = stored;
  Q_EMIT sizeChanged();
}

void ResizablePane::setSize(double size) {
  const double next = core::app_state::clampPaneSize(size, limits_);
  if (next == size_) return;
  size_ = next;
  if (!dragging_ || lastStored_.hasExpired(kDragStoreIntervalMs)) store();
  Q_EMIT sizeChanged();
}

void ResizablePane::store() {
  core::LocalStorage::instance().setItem(limits_.key, core::app_state::paneSizeText(size_));
  lastStored_.start();
}

void ResizablePane::reset() { setSize(limits_.defaultSize); }

void ResizablePane::beginDrag(double pointer) {
  dragStartPointer_ = pointer;
  dragStartSize_ = size_;
  if (!dragging_) {
    // The whole application shows the resize cursor until the release, wherever the pointer
    // goes: the handle is only 4 px wide and the pointer soon leaves it.
    const bool vertical = edge_ == core::app_state::HandleEdge::Left || edge_ == core::app_state::HandleEdge::Right;
    QGuiApplication::setOverrideCursor(QCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor));
  }
  dragging_ = true;
  lastStored_.start();
  Q_EMIT draggingChanged();
}

void ResizablePane::dragTo(double pointer) {
  if (!dragging_) return;
  setSize(core::app_state::paneSizeAfterDrag(dragStartSize_, dragStartPointer_, pointer, edge_, limits_));
}

void ResizablePane::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  store();
  QGuiApplication::restoreOverrideCursor();
  Q_EMIT draggingChanged();
}

bool ResizablePane::handleKey(int key) {
  // The key that points away from the content grows the pane: Down for a bottom handle,
  // Right for a right handle, and so on.
  int grow = Qt::Key_Right;
  int shrink = Qt::Key_Left;
  switch (edge_) {
    case core::app_state::HandleEdge::Right:
      grow = Qt::Key_Right;
      shrink = Qt::Key_Left;
      break;
    case core::app_state::HandleEdge::Left:
      grow = Qt::Key_Left;
      shrink = Qt::Key_Right;
      break;
    case core::app_state::HandleEdge::Bottom:
      grow = Qt::Key_Down;
      shrink = Qt::Key_Up;
      break;
    case core::app_state::HandleEdge::Top:
      grow = Qt::Key_Up;
      shrink = Qt::Key_Down;
      break;
  }
  if (key == grow) {
    setSize(size_ + kKeyStep);
  } else if (key == shrink) {
    setSize(size_ - kKeyStep);
  } else if (key == Qt::Key_Home) {
    setSize(limits_.minimum);
  } else if (key == Qt::Key_End) {
    setSize(limits_.maximum);
  } else {
    return false;
  }
  return true;
}

}  // namespace vexlo::ui
