#pragma once

#include "editing/FileComparison.h"
#include "editing/GroupPageContext.h"
#include "editing/OverviewListing.h"
#include "editing/ui/ReportPrintout.h"
#include "report/ReportDocument.h"
#include "report/ReportFormat.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QTextEdit;
class QAction;
class QMenu;
class QToolBar;
class QEventLoop;
class QPrinter;
class QKeyEvent;

namespace kx {

class SettingsStore;

class EventLog;

// What the overview needs besides program memory and the prompt service.
struct OverviewContext
{
    explicit OverviewContext(GroupPageContext p) : pages(std::move(p)) {}

    GroupPageContext pages; // memory, prompt and what the group pages need
    EventLog* log = nullptr;
    std::function<QString()> projectName;
    std::function<QString()> projectFile; // proposed name of an export
    ReportPrinterHooks report;
    // Keeps the tool-bar arrangement between runs when set.
    SettingsStore* settings = nullptr;
};

// The parameter overview: a read-only listing of program memory, the drive's values, their
// differences, the modified parameters or search results, from which a parameter's page opens.
class ParameterOverviewWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ParameterOverviewWindow(OverviewContext context, QWidget* parent = nullptr);
    ~ParameterOverviewWindow() override;

    int viewType() const { return m_view; }
    bool emptyView() const { return m_empty; }
    QStringList lines() const;
    // Index of the marked line, -1 when none.
    int selectedLine() const { return m_selected; }

    void VIEWPARAMETERTABLE(int view);
    void VIEWPARAMETERTABLE_DEFAULT();
    // Builds view 2 and shows the window (not modally) when there are differences.
    void showComparison(int driveTypeCode, int driveFlashNumber);
    // Two project files side by side; printed and exported like the other views.
    void showFileComparison(const FileComparison& comparison);
    // Caption and event log line: 1 program memory, 2 drive memory, 3 comparison, 4 modified, 9 search.
    void showViewCaption(int captionNumber);
    // The preferences the pages and listings read may change between openings.
    void setPreferences(bool advancedEditing, bool confirmProgramChanges)
    {
        m_context.pages.advancedEditing = advancedEditing;
        m_context.pages.confirmProgramChanges = confirmProgramChanges;
    }
    void setSearchMatcher(std::function<bool(const QString&)> matcher) { m_searchMatch = std::move(matcher); }
    // The search expression of view 9, for the listing and the search report alike.
    void setSearchText(const QString& text);
    bool previewOpen() const { return m_previewOpen; }

    // Opens the view modally unless it came out empty. The openers of the main window call these.
    void openProgramMemory();
    void openDriveMemory();
    void openModified();
    void openSearch();

    void selectLine(int index);
    // Double click / "Edit Parameter" on the selected line.
    void editParameter();
    void copyListing();
    void quickPrint();
    void closeOverview();
    // The parameter report of the current view: "Full Printout Parameter, Project..", "Print Preview",
    // "&Setup Printer" and the eleven entries of "E&xport".
    void fullPrintout();
    void printPreview();
    void setupPrinter();
    void exportReport(ReportFormat format);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void fillHeader(bool comparison, int driveTypeCode = 0, int driveFlashNumber = 0);
    void render(const OverviewListing& listing);
    void paintLine(int index, bool marked);
    void runModal();
    enum class ReportAction { Preview, Print, Setup };
    void runReport(ReportAction action);
    // The report of the current view (views 0, 1 and 4 as program memory).
    ReportDocument buildReport();
    void addExportMenu(QMenu* menu, QToolBar* bar);
    // One printer for the window, so a printer setup holds for the next printout.
    QPrinter& printer();
    // Views whose lines are marked by a click and open their page: all but the drive's and the
    // comparison.
    bool linesSelectable() const;
    static bool isExitKey(const QKeyEvent* event);

    OverviewContext m_context;
    int m_view = ViewProgramMemory;
    bool m_empty = false;
    int m_selected = -1;
    QList<OverviewLine> m_lines;
    std::function<bool(const QString&)> m_searchMatch;
    QTextEdit* m_listing = nullptr;
    QLabel* m_driveType = nullptr;
    QLabel* m_firmware = nullptr;
    QLabel* m_project = nullptr;
    QList<QWidget*> m_secondDrive;
    QLabel* m_driveType2 = nullptr;
    QLabel* m_firmware2 = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    QString m_searchText;
    int m_compareType = 0;
    int m_compareFlash = 0;
    FileComparison m_fileComparison;
    bool m_previewOpen = false;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace kx
