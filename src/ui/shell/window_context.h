// WindowContext: what one window's user interface sees of the host (events, menu, window operations).
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <QVariantList>
#include <memory>

#include "core/app_state/app_state.h"

namespace vexlo::ui {

class WindowManager;

class WindowContext : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Created by the window manager")
  Q_PROPERTY(QString label READ label CONSTANT)
  Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
  Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
  Q_PROPERTY(bool maximized READ maximized NOTIFY windowStateChanged)
  Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY windowStateChanged)
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)
  Q_PROPERTY(QString productName READ productName CONSTANT)
  Q_PROPERTY(QString version READ version CONSTANT)
  // The window's application state; a reload replaces it with a fresh one.
  Q_PROPERTY(vexlo::core::app_state::AppState* appState READ appState NOTIFY appStateChanged)
  // The window's popup layer (Qt Quick Controls' overlay), given by the root view: it takes the zoom.
  Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)

 public:
  WindowContext(QString label, WindowManager* manager, QObject* parent = nullptr);

  const QString& label() const { return label_; }
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  QVariantList menus() const { return menus_; }
  void setMenus(QVariantList menus);
  bool maximized() const;
  bool fullScreen() const;
  bool active() const;
  QString productName() const;
  QString version() const;

  core::app_state::AppState* appState() const { return appState_.get(); }
  void setAppState(std::unique_ptr<core::app_state::AppState> appState);

  void attachWindow(QQuickWindow* window);
  QQuickWindow* window() const { return window_; }

  QQuickItem* overlay() const { return overlay_; }
  void setOverlay(QQuickItem* overlay);

  // Menu item chosen in this window's menu bar (the host decides which window it targets).
  Q_INVOKABLE void chooseMenuItem(const QString& id);
  // The deep-link facility's start-up URLs.
  Q_INVOKABLE QStringList currentDeepLinkUrls() const;

  Q_INVOKABLE void minimize();
  Q_INVOKABLE void toggleMaximize();
  Q_INVOKABLE void close();
  Q_INVOKABLE void startSystemMove();
  Q_INVOKABLE void startSystemResize(int edges);
  // Show, restore from minimised and focus.
  Q_INVOKABLE void bringForward();

  // Called by the host side.
  // "app-menu": the tab commands act on this window's state; every listener hears the id.
  void deliverAppMenu(const QString& id);
  void deliverDeepLinks(const QStringList& urls) { Q_EMIT deepLinkReceived(urls); }
  void deliverOpenedUrls(const QStringList& urls) { Q_EMIT deepLinkUrlsOpened(urls); }

 Q_SIGNALS:
  // "app-menu": a forwarded menu item id.
  void appMenu(const QString& id);
  // "deep-link-received": command-line arguments that look like deep links.
  void deepLinkReceived(const QStringList& urls);
  // The deep-link facility's open-URL notification ("deep-link://new-url").
  void deepLinkUrlsOpened(const QStringList& urls);
  void zoomChanged();
  void menusChanged();
  void windowStateChanged();
  void activeChanged();
  void appStateChanged();
  void overlayChanged();
  // A mouse button went down anywhere in the window (window coordinates), before any item
  // handles it: for views that close when the user presses outside them.
  void pointerPressed(QPointF position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Popups live in the overlay, outside the zoomed content: the overlay gets the same zoom, laid
  // out at (window size / zoom) like the content, so popups keep their size and their place
  // beside the control that opened them.
  void fitOverlay();
  // Qt hands focus to the window's content item when a popup closes; it goes back to the item
  // that had it before the popup opened.
  void followFocus();

  QString label_;
  QPointer<WindowManager> manager_;
  QPointer<QQuickWindow> window_;
  // The same window as a plain object, for the application-wide event filter: it also sees the
  // window's last events while it is being destroyed, when it is no longer a QQuickWindow.
  QPointer<QObject> filteredWindow_;
  QPointer<QQuickItem> overlay_;
  QPointer<QQuickItem> focusBeforePopup_;
  bool focusInPopup_ = false;
  double zoom_ = 1.0;
  QVariantList menus_;
  std::unique_ptr<core::app_state::AppState> appState_;
};

}  // namespace vexlo::ui
