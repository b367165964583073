// WindowContext: per-window host events, menu model and window operations for QML.
#include "ui/shell/window_context.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSysInfo>

#include "core/app_identity.h"
#include "ui/frame/shortcut_texts.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/window_manager.h"

namespace vexlo::ui {

WindowContext::WindowContext(QString label, WindowManager* manager, QObject* parent)
    : QObject(parent), label_(std::move(label)), manager_(manager) {}

void WindowContext::setZoom(double zoom) {
  if (qFuzzyCompare(zoom_, zoom)) return;
  zoom_ = zoom;
  fitOverlay();
  Q_EMIT zoomChanged();
}

void WindowContext::setOverlay(QQuickItem* overlay) {
  if (overlay_ == overlay) return;
  if (overlay_) disconnect(overlay_, nullptr, this, nullptr);
  overlay_ = overlay;
  if (overlay_) {
    overlay_->setTransformOrigin(QQuickItem::TopLeft);
    // The overlay sizes itself to the window whenever the window's content item resizes; it is
    // fitted to the zoom again after each such change.
    connect(overlay_, &QQuickItem::widthChanged, this, &WindowContext::fitOverlay);
    connect(overlay_, &QQuickItem::heightChanged, this, &WindowContext::fitOverlay);
  }
  fitOverlay();
  Q_EMIT overlayChanged();
}

void WindowContext::fitOverlay() {
  if (!overlay_ || !window_ || !window_->contentItem()) return;
  overlay_->setScale(zoom_);
  overlay_->setSize(window_->contentItem()->size() / zoom_);
}

void WindowContext::followFocus() {
  QQuickItem* item = window_ ? window_->activeFocusItem() : nullptr;
  if (!item) return;
  if (overlay_ && overlay_->isAncestorOf(item)) {
    focusInPopup_ = true;
    return;
  }
  const bool popupClosed = focusInPopup_;
  focusInPopup_ = false;
  if (popupClosed && item == window_->contentItem() && focusBeforePopup_ && focusBeforePopup_->isVisible() &&
      focusBeforePopup_->isEnabled() && focusBeforePopup_->window() == window_) {
    focusBeforePopup_->forceActiveFocus(Qt::PopupFocusReason);
    return;
  }
  focusBeforePopup_ = item;
}

void WindowContext::setAppState(std::unique_ptr<core::app_state::AppState> appState) {
  // The old state goes after the views stopped reading it (the caller rebuilt the root).
  if (appState_) appState_.release()->deleteLater();
  appState_ = std::move(appState);
  Q_EMIT appStateChanged();
}

void WindowContext::setMenus(QVariantList menus) {
  menus_ = std::move(menus);
  Q_EMIT menusChanged();
}

bool WindowContext::maximized() const { return window_ && (window_->windowStates() & Qt::WindowMaximized); }

bool WindowContext::fullScreen() const { return window_ && (window_->windowStates() & Qt::WindowFullScreen); }

bool WindowContext::active() const { return window_ && window_->isActive(); }

QString WindowContext::productName() const { return QString::fromLatin1(core::identity::kProductName); }

QString WindowContext::version() const { return QString::fromLatin1(core::identity::kVersion); }

void WindowContext::attachWindow(QQuickWindow* window) {
  window_ = window;
  filteredWindow_ = window;
  // On the application, not the window: while a popup is open, Qt Quick's overlay filters the
  // window's presses itself and keeps them from the window's later filters.
  QCoreApplication::instance()->installEventFilter(this);
  connect(window, &QWindow::windowStateChanged, this, &WindowContext::windowStateChanged);
  connect(window, &QWindow::activeChanged, this, &WindowContext::activeChanged);
  connect(window, &QQuickWindow::activeFocusItemChanged, this, &WindowContext::followFocus);
  // A hidden or minimised window may never come back (the process can end): store the tab session now.
  connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
    if (appState_ && (visibility == QWindow::Hidden || visibility == QWindow::Minimized))
      appState_->tabs()->flushSession();
  });
}

bool WindowContext::eventFilter(QObject* watched, QEvent* event) {
  if (watched != filteredWindow_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) Q_EMIT pointerPressed(static_cast<QMouseEvent*>(event)->position());
  // Mod+K reaches the window as a key press only when the focused control kept it from the
  // window's shortcut (text fields delete to the end of the line with Control+K on Linux); the
  // palette still opens, before the control sees the key.
  if (event->type() == QEvent::KeyPress && appState_ && appState_->frame()->hydrated()) {
    const QString pressed =
        QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()).toString(QKeySequence::PortableText);
    const QString os = ShortcutTexts::osFor(QSysInfo::productType());
    if (ShortcutTexts::sequencesFor(ShortcutTexts::Action::Palette, os).contains(pressed)) {
      appState_->palette()->setPaletteOpen(true);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void WindowContext::chooseMenuItem(const QString& id) {
  if (manager_) manager_->handleMenuEvent(id);
}

void WindowContext::deliverAppMenu(const QString& id) {
  if (appState_) runMenuCommand(*appState_, id);
  Q_EMIT appMenu(id);
}

QStringList WindowContext::currentDeepLinkUrls() const {
  return manager_ ? manager_->currentDeepLinkUrls() : QStringList{};
}

void WindowContext::minimize() {
  if (window_) window_->showMinimized();
}

void WindowContext::toggleMaximize() {
  if (!window_) return;
  if (window_->windowStates() & Qt::WindowMaximized) {
    window_->showNormal();
  } else {
    window_->showMaximized();
  }
}

void WindowContext::close() {
  if (window_) window_->close();
}

void WindowContext::startSystemMove() {
  if (window_) window_->startSystemMove();
}

void WindowContext::startSystemResize(int edges) {
  if (window_) window_->startSystemResize(Qt::Edges(edges));
}

void WindowContext::bringForward() {
  if (!window_) return;
  if (window_->windowStates() & Qt::WindowMinimized) {
    window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
  }
  window_->show();
  window_->raise();
  window_->requestActivate();
}

}  // namespace vexlo::ui
