#pragma once

#include "editing/GroupPageContext.h"
#include "editing/QuickSetup.h"

#include <QDialog>

#include <initializer_list>
#include <map>
#include <utility>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace kx {

// What the wizard needs beyond a group page: the two ways out to the drive and to a file.
struct QuickSetupContext : GroupPageContext
{
    explicit QuickSetupContext(const GroupPageContext& page) : GroupPageContext(page) {}

    std::function<void()> writeAll; // "Write all parameters to drive"
    std::function<bool()> saveAs;   // "Save as..."
};

// The six-step quick setup: application, control, limits and ramps, digital inputs, preset
// frequencies and the confirmation with its three ways of taking the values over. Next Step and
// Back Step (Alt+N, Alt+B) walk the pages; every control is reachable with the keyboard.
class QuickSetupWizard : public QDialog
{
    Q_OBJECT

public:
    enum FieldMode { LoadFields = 0, StoreFields = 1 };

    explicit QuickSetupWizard(QuickSetupContext context, QWidget* parent = nullptr);
    ~QuickSetupWizard() override;

    void setFields(int mode);
    QuickSetup::Choices choices() const;

    void nextStep();
    void backStep();
    void pageShown(int index);
    void applicationKindChosen();
    void transferToMemory();
    void transferAndWrite();
    void transferAndSave();
    void printPage();
    void showHelp();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* addPage(const QString& tab, const QString& title, QGridLayout*& grid);
    void buildApplicationPage();
    void buildControlPage();
    void buildLimitsPage();
    void buildInputsPage();
    void buildPresetsPage();
    void buildConfirmationPage();
    QWidget* addFieldRow(QWidget* parent, QGridLayout* grid, int row, int column, const QString& code);
    QRadioButton* addChoice(QWidget* parent, QButtonGroup* group, const char* name, const char* text, int id);
    // A framed column of choices (object name, caption) numbered from 0 in a new group; the first
    // is chosen.
    QGroupBox* addChoiceBox(QWidget* page, const char* title, const char* name, QButtonGroup*& group,
                            std::initializer_list<std::pair<const char*, const char*>> choices);
    void loadField(const QString& code, QWidget* control);
    void storeField(const QString& code, QWidget* control);
    void checkRange(QLineEdit* field);
    void commitFocusedField();
    void focusFirstControl();
    // Choice values, then the fields; marks program memory modified when anything changed.
    void storeIntoMemory();
    // The frame of the three GO buttons: the confirmation (when the preference asks for it), storing,
    // what the button adds, and the question whether to leave the wizard.
    void transfer(const QString& question, const std::function<void()>& afterwards,
                  const QString& exitQuestion);
    void showSinkOrSource(bool source);

    QuickSetupContext m_context;
    QTabWidget* m_pages = nullptr;
    QWidget* m_buttonBar = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    QButtonGroup* m_applicationKind = nullptr;
    QButtonGroup* m_runStop = nullptr;
    QButtonGroup* m_reference = nullptr;
    QComboBox* m_application = nullptr;
    QGroupBox* m_vfPanel = nullptr;
    QRadioButton* m_pulseInput = nullptr;
    QLabel* m_wiring = nullptr;
    std::map<QString, QWidget*> m_fields; // by parameter code
};

} // namespace kx
