#pragma once

#include "editing/GroupPageContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace kx {

struct GroupPageLayout;
struct ParameterRecord;

// One modal page of a parameter group: a row per parameter (label, value control, unit, transmit
// button) on tabs, OK / Cancel / Transmit Group below. Edits reach program memory only on OK.
class ParameterGroupPage : public QDialog
{
    Q_OBJECT

public:
    enum FieldMode { LoadFields = 0, StoreFields = 1 };

    ParameterGroupPage(char group, GroupPageContext context, QWidget* parent = nullptr);
    ~ParameterGroupPage() override;

    char group() const { return m_group; }
    // Parameter number to point at (its label turns red when shown); selects the tab holding it.
    void setHighlight(int number);
    int highlight() const { return m_highlight; }
    // Set when the page stored a value that differed from program memory.
    bool pageChanged() const { return m_pageChanged; }

    void set_fields(int mode);
    void applyVfPatternRule();

    // Handlers, public so the windows that embed pages and the tests can drive them.
    void acceptChanges();
    void discardChanges();
    void transmitGroup();
    void transmitRow(QToolButton* button);
    void printPage();
    void showHelp();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage(const GroupPageLayout& layout);
    QWidget* buildTab(const GroupPageLayout& layout, int tabIndex);
    void prepareToShow();
    void initEditField(QLineEdit* field, int mode);
    void initComboField(QComboBox* list, int mode);
    void CheckRange(QLineEdit* field);
    void commitFocusedField();
    void noteStored();
    void setButtonsEnabled(bool enabled);
    // Snapshot, store the page, check, write, restore: the frame of both transmit commands.
    // write returns whether the drive took the values; doneText then goes to the status bar.
    void transmit(QToolButton* pressed, const std::function<bool(bool skipClass, bool skipRating)>& write,
                  const QString& doneText);
    void updateCnExtendedSet();
    ParameterRecord* recordOf(QObject* control) const;
    void paintHighlight(bool on);

    char m_group;
    GroupPageContext m_context;
    int m_highlight = -1;
    bool m_pageChanged = false;
    bool m_transmitting = false;
    bool m_sending = false; // a transmit is on the wire
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_transmit = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QStatusBar* m_status = nullptr; // what the last transmit achieved
    QLabel* m_note01 = nullptr;
    QLabel* m_note02 = nullptr;
    QList<QWidget*> m_valueControls; // in the order of the page's parameters
};

// Fills the page's labels, unit texts and tags from the table for the group; a record without
// its controls ends the program. Then resolves definition-file placeholders.
void BindGroupPage(char group, QWidget& page, ProgramMemory& memory,
                   const std::function<void()>& resolvePlaceholders);

// Creates the page for a group, points it at a parameter (number, or -1), binds, shows it
// modally and destroys it. Returns whether the page changed program memory.
bool openGroupPage(char group, const GroupPageContext& context, QWidget* parent, int highlightNumber = -1);

} // namespace kx
