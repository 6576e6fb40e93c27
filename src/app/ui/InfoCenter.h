#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPrinter;
class QToolButton;

namespace kx {

struct AppContext;

// The event log panel at the bottom of the main window: shows the log's lines read-only and
// prints, copies, opens, saves and clears them.
class InfoCenter : public QWidget
{
    Q_OBJECT

public:
    explicit InfoCenter(AppContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* textControl() const { return m_text; }

    void printLog(); // print
    void copyLog();  // copy
    void openLog();  // open
    void saveLog();  // save
    void clearLog(); // clear

    // Prints every line, an empty line and a closing line in Courier 10 pt; false on failure.
    bool printLines(QPrinter& printer);
    // The log as printed: every line, an empty line and the closing line.
    QStringList printedLines() const;
    static QString closingLine();

private:
    QToolButton* addButton(const char* name, const QString& hint, const char* icon,
                           void (InfoCenter::*handler)());
    void reload();

    AppContext& m_ctx;
    QPlainTextEdit* m_text;
};

} // namespace kx
