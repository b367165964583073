// ResizablePane: stored size, pointer drag with the edge rule, keyboard steps.
#include "frame/resizable_pane.h"

#include "core/local_storage.h"

namespace vexlo::ui {

namespace {
constexpr double kKeyStep = 16;
}

ResizablePane::ResizablePane(QObject* parent) : QObject(parent) {}

void ResizablePane::setPane(const QString& pane) {
  if (pane == QLatin1String("history")) {
    limits_ = core::panes::kHistory;
  } else if (pane == QLatin1String("rightSidebar")) {
    limits_ = core::panes::kRightSidebar;
  } else if (pane == QLatin1String("requestEditor")) {
    limits_ = core::panes::kRequestEditor;
  } else {
    limits_ = core::panes::kSidebar;
  }
  pane_ = pane;
  Q_EMIT configChanged();
  if (complete_) reload();
}

QString ResizablePane::edge() const {
  switch (edge_) {
    case core::HandleEdge::Left: return QStringLiteral("left");
    case core::HandleEdge::Right: return QStringLiteral("right");
    case core::HandleEdge::Top: return QStringLiteral("top");
    case core::HandleEdge::Bottom: return QStringLiteral("bottom");
  }
  return QStringLiteral("right");
}

void ResizablePane::setEdge(const QString& edge) {
  if (edge == QLatin1String("left")) {
    edge_ = core::HandleEdge::Left;
  } else if (edge == QLatin1String("top")) {
    edge_ = core::HandleEdge::Top;
  } else if (edge == QLatin1String("bottom")) {
    edge_ = core::HandleEdge::Bottom;
  } else {
    edge_ = core::HandleEdge::Right;
  }
  Q_EMIT configChanged();
}

void ResizablePane::componentComplete() {
  complete_ = true;
  reload();
}

void ResizablePane::reload() {
  const double stored = core::paneSizeFromStored(LocalStorage::instance().getItem(limits_.key), limits_);
  if (stored == size_) return;
  size_ = stored;
  Q_EMIT sizeChanged();
}

void ResizablePane::setSize(double size) {
  const double next = core::clampPaneSize(size, limits_);
  if (next == size_) return;
  size_ = next;
  LocalStorage::instance().setItem(limits_.key, core::paneSizeText(size_));
  Q_EMIT sizeChanged();
}

void ResizablePane::reset() { setSize(limits_.defaultSize); }

void ResizablePane::beginDrag(double pointer) {
  dragStartPointer_ = pointer;
  dragStartSize_ = size_;
  dragging_ = true;
  Q_EMIT draggingChanged();
}

void ResizablePane::dragTo(double pointer) {
  if (!dragging_) return;
  setSize(core::paneSizeAfterDrag(dragStartSize_, dragStartPointer_, pointer, edge_, limits_));
}

void ResizablePane::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  Q_EMIT draggingChanged();
}

bool ResizablePane::handleKey(int key) {
  // The key that points away from the content grows the pane: Down for a bottom handle,
  // Right for a right handle, and so on.
  int grow = Qt::Key_Right;
  int shrink = Qt::Key_Left;
  switch (edge_) {
    case core::HandleEdge::Right: grow = Qt::Key_Right; shrink = Qt::Key_Left; break;
    case core::HandleEdge::Left: grow = Qt::Key_Left; shrink = Qt::Key_Right; break;
    case core::HandleEdge::Bottom: grow = Qt::Key_Down; shrink = Qt::Key_Up; break;
    case core::HandleEdge::Top: grow = Qt::Key_Up; shrink = Qt::Key_Down; break;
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
