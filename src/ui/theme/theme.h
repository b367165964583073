// Theme: the QML singleton with the active palette's tokens, metrics and fonts.
#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace vexlo::ui {

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(QString name READ name WRITE setName NOTIFY paletteChanged)
  Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)

  Q_PROPERTY(QColor bg READ bg NOTIFY paletteChanged)
  Q_PROPERTY(QColor bgElevated READ bgElevated NOTIFY paletteChanged)
  Q_PROPERTY(QColor bgSidebar READ bgSidebar NOTIFY paletteChanged)
  Q_PROPERTY(QColor bgHover READ bgHover NOTIFY paletteChanged)
  Q_PROPERTY(QColor bgActive READ bgActive NOTIFY paletteChanged)
  Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
  Q_PROPERTY(QColor borderLight READ borderLight NOTIFY paletteChanged)
  Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
  Q_PROPERTY(QColor textMuted READ textMuted NOTIFY paletteChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
  Q_PROPERTY(QColor accentFg READ accentFg NOTIFY paletteChanged)
  Q_PROPERTY(QColor danger READ danger NOTIFY paletteChanged)
  Q_PROPERTY(QColor success READ success NOTIFY paletteChanged)
  Q_PROPERTY(QColor warning READ warning NOTIFY paletteChanged)
  Q_PROPERTY(QColor info READ info NOTIFY paletteChanged)
  Q_PROPERTY(QColor shadow READ shadow NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeBg READ codeBg NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeText READ codeText NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeLn READ codeLn NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeKw READ codeKw NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeStr READ codeStr NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeNum READ codeNum NOTIFY paletteChanged)
  Q_PROPERTY(QColor codeCmt READ codeCmt NOTIFY paletteChanged)
  Q_PROPERTY(QColor switchOff READ switchOff NOTIFY paletteChanged)
  Q_PROPERTY(QColor switchOn READ switchOn NOTIFY paletteChanged)
  Q_PROPERTY(QColor switchKnob READ switchKnob NOTIFY paletteChanged)
  Q_PROPERTY(QColor link READ link NOTIFY paletteChanged)
  Q_PROPERTY(QColor linkHover READ linkHover NOTIFY paletteChanged)
  // The close caption button under the pointer, the same in both palettes (the desktop's own red).
  Q_PROPERTY(QColor captionCloseHover READ captionCloseHover NOTIFY paletteChanged)
  Q_PROPERTY(QColor captionCloseGlyph READ captionCloseGlyph NOTIFY paletteChanged)

  // Shared metrics (logical pixels) and fonts.
  Q_PROPERTY(int rowHeight MEMBER rowHeight_ CONSTANT)
  Q_PROPERTY(int controlHeight MEMBER controlHeight_ CONSTANT)
  Q_PROPERTY(int barHeight MEMBER barHeight_ CONSTANT)
  Q_PROPERTY(int tabStripHeight MEMBER tabStripHeight_ CONSTANT)
  // Font sizes by role: notices, secondary text, body text, card titles, screen titles, headings.
  Q_PROPERTY(int fontSizeCaption MEMBER fontSizeCaption_ CONSTANT)
  Q_PROPERTY(int fontSizeSmall MEMBER fontSizeSmall_ CONSTANT)
  Q_PROPERTY(int fontSizeBody MEMBER fontSizeBody_ CONSTANT)
  Q_PROPERTY(int fontSizeSubtitle MEMBER fontSizeSubtitle_ CONSTANT)
  Q_PROPERTY(int fontSizeTitle MEMBER fontSizeTitle_ CONSTANT)
  Q_PROPERTY(int fontSizeHeading MEMBER fontSizeHeading_ CONSTANT)
  // Gaps between items and inner margins, smallest to largest.
  Q_PROPERTY(int spacingXxs MEMBER spacingXxs_ CONSTANT)
  Q_PROPERTY(int spacingXs MEMBER spacingXs_ CONSTANT)
  Q_PROPERTY(int spacingS MEMBER spacingS_ CONSTANT)
  Q_PROPERTY(int spacingM MEMBER spacingM_ CONSTANT)
  Q_PROPERTY(int spacingL MEMBER spacingL_ CONSTANT)
  Q_PROPERTY(int spacingXl MEMBER spacingXl_ CONSTANT)
  Q_PROPERTY(int spacingXxl MEMBER spacingXxl_ CONSTANT)
  Q_PROPERTY(int spacingXxxl MEMBER spacingXxxl_ CONSTANT)
  Q_PROPERTY(QString fontFamily MEMBER fontFamily_ CONSTANT)
  Q_PROPERTY(QString monoFamily MEMBER monoFamily_ CONSTANT)
  Q_PROPERTY(int transitionMs MEMBER transitionMs_ CONSTANT)

 public:
  explicit Theme(QObject* parent = nullptr);

  const QString& name() const { return name_; }
  void setName(const QString& name);
  bool dark() const { return name_ != QLatin1String("light"); }

  // A token by its stylesheet name ("bg-elevated"); transparent when unknown.
  Q_INVOKABLE QColor token(const QString& name) const;
  // The colour of an HTTP method in the dark or the light palette (unknown methods use the muted
  // text colour). The palette is an argument, not this object's state, so that a binding calling
  // it reads `Theme.dark` and follows a theme change; a binding only follows the properties it reads.
  Q_INVOKABLE QColor methodColor(const QString& method, bool dark) const;
  // The colour of a status class ("2xx", "4xx", "5xx"; anything else is drawn as 3xx), likewise.
  Q_INVOKABLE QColor statusColor(const QString& statusClass, bool dark) const;
  // Font sizes of the scale: 9, 11, 12, 13 (base), 14, 16, 18, 20, 22, 28.
  Q_INVOKABLE int fontSize(int step) const;

  QColor bg() const { return token(QStringLiteral("bg")); }
  QColor bgElevated() const { return token(QStringLiteral("bg-elevated")); }
  QColor bgSidebar() const { return token(QStringLiteral("bg-sidebar")); }
  QColor bgHover() const { return token(QStringLiteral("bg-hover")); }
  QColor bgActive() const { return token(QStringLiteral("bg-active")); }
  QColor border() const { return token(QStringLiteral("border")); }
  QColor borderLight() const { return token(QStringLiteral("border-light")); }
  QColor text() const { return token(QStringLiteral("text")); }
  QColor textMuted() const { return token(QStringLiteral("text-muted")); }
  QColor accent() const { return token(QStringLiteral("accent")); }
  QColor accentFg() const { return token(QStringLiteral("accent-fg")); }
  QColor danger() const { return token(QStringLiteral("danger")); }
  QColor success() const { return token(QStringLiteral("success")); }
  QColor warning() const { return token(QStringLiteral("warning")); }
  QColor info() const { return token(QStringLiteral("info")); }
  QColor shadow() const { return token(QStringLiteral("shadow")); }
  QColor codeBg() const { return token(QStringLiteral("code-bg")); }
  QColor codeText() const { return token(QStringLiteral("code-text")); }
  QColor codeLn() const { return token(QStringLiteral("code-ln")); }
  QColor codeKw() const { return token(QStringLiteral("code-kw")); }
  QColor codeStr() const { return token(QStringLiteral("code-str")); }
  QColor codeNum() const { return token(QStringLiteral("code-num")); }
  QColor codeCmt() const { return token(QStringLiteral("code-cmt")); }
  QColor switchOff() const { return token(QStringLiteral("switch-off")); }
  QColor switchOn() const { return token(QStringLiteral("switch-on")); }
  QColor switchKnob() const { return token(QStringLiteral("switch-knob")); }
  QColor link() const { return token(QStringLiteral("link")); }
  QColor linkHover() const { return token(QStringLiteral("link-hover")); }
  QColor captionCloseHover() const { return token(QStringLiteral("caption-close-hover")); }
  QColor captionCloseGlyph() const { return token(QStringLiteral("caption-close-glyph")); }

 Q_SIGNALS:
  void paletteChanged();

 private:
  QString name_ = QStringLiteral("dark");
  int rowHeight_ = 32;
  int controlHeight_ = 36;
  int barHeight_ = 44;
  int tabStripHeight_ = 36;
  int fontSizeCaption_ = 11;
  int fontSizeSmall_ = 12;
  int fontSizeBody_ = 13;
  int fontSizeSubtitle_ = 14;
  int fontSizeTitle_ = 18;
  int fontSizeHeading_ = 20;
  int spacingXxs_ = 2;
  int spacingXs_ = 4;
  int spacingS_ = 6;
  int spacingM_ = 8;
  int spacingL_ = 10;
  int spacingXl_ = 12;
  int spacingXxl_ = 16;
  int spacingXxxl_ = 20;
  QString fontFamily_ = QStringLiteral("Inter");
  QString monoFamily_ = QStringLiteral("JetBrains Mono");
  int transitionMs_ = 120;
};

}  // namespace vexlo::ui
