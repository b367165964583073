// FieldHighlighter: colours a variable-aware field: JSON or XML syntax (small texts only), placeholders as resolved or
// unresolved, and the line of a JSON error.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

#include <functional>

namespace vexlo::ui {

class FieldHighlighter : public QSyntaxHighlighter {
 public:
  // Syntax colours stop above this many characters, so typing in a large body stays cheap.
  static constexpr int kColouringLimit = 80000;

  struct Colours {
    QColor key, string, keyword, number, comment, tag, attribute, resolved, unresolved, resolvedBack, unresolvedBack,
        errorLineBack;
  };
  // Answers whether a placeholder name has a value in the field's scope.
  using Resolver = std::function<bool(const QString&)>;

  explicit FieldHighlighter(QTextDocument* document);
  void setLanguage(const QString& language);  // "json", "xml", or anything else for none
  void setResolver(Resolver resolver);
  void setErrorLine(int line);  // 1-based; 0 for none
  void setColours(const Colours& colours);
  // Colours everything again (the scope or the palette changed).
  void refresh();

 protected:
  void highlightBlock(const QString& text) override;

 private:
  void documentChanged();

  QString language_;
  Resolver resolver_;
  int errorLine_ = 0;
  Colours colours_;
  bool colouring_ = false;
};

}  // namespace vexlo::ui
