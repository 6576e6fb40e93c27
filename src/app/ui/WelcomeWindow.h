#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QStackedLayout;

namespace kx {

struct AppContext;

// "Welcome": the start-up choices, and on the first run a panel that introduces the program.
class WelcomeWindow : public QDialog
{
    Q_OBJECT

public:
    enum Choice {
        None = 0,
        GoOnline = 1,
        NewProject = 2,
        OpenProject = 3,
        QuickSetup = 4,
        VisualSetup = 5,
        RecoverDrive = 6
    };

    explicit WelcomeWindow(AppContext& context, QWidget* parent = nullptr);

    int choice() const { return m_choice; }
    QWidget* firstStartupPanel() const { return m_firstPanel; }

    // Filled by the main window: the program setup and the drive initialization window.
    std::function<void()> showProgramSetup;
    std::function<void()> showDriveInitialization;
    // Whether the program can carry out a choice yet; the others are shown disabled.
    std::function<bool(int code)> choiceAvailable;

    void openPreferences();
    void startUsingProgram();
    void choose(int code);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildChoices();
    QWidget* buildFirstStartupPanel();
    void hideFirstStartupPanel();

    AppContext& m_ctx;
    int m_choice = 0;
    QCheckBox* m_welcBox;
    QStackedLayout* m_pages;
    QWidget* m_choicesPage;
    QWidget* m_firstPanel;
};

} // namespace kx
