#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace kx {

class DriveLink;
class DriveRecognition;
class EventLog;
class ProgramMemory;
class PromptService;
struct DrivePreferences;

// "Drive Selection": firmware version and drive rating chosen by hand or scanned.
class DriveSelectionWindow : public QDialog
{
    Q_OBJECT

public:
    DriveSelectionWindow(ProgramMemory& memory, DriveRecognition& recognition, DriveLink& link,
                         PromptService& prompt, EventLog& log, const DrivePreferences& preferences,
                         QWidget* parent = nullptr);
    ~DriveSelectionWindow() override;

    // The "Serial setup" command, for a scan while offline.
    std::function<void()> openSerialSetup;
    std::function<void(const QString&)> showHelp;

    // Run on every showing: selects the program's positions and remembers them as shown.
    void prepareToShow();
    void scanDrive();
    void acceptSelection();
    void cancelInput();
    // Set on showing, cleared by Accept (the quick setup reads it).
    bool cancelMark() const { return m_cancelMark; }

    // DriveRecognition's window hooks.
    void selectPositions(int firmwarePosition, int driveTypeIndex);
    void setScanButtonsEnabled(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { cancelInput(); }

private:
    ProgramMemory& m_memory;
    DriveRecognition& m_recognition;
    DriveLink& m_link;
    PromptService& m_prompt;
    EventLog& m_log;
    const DrivePreferences& m_preferences;
    QComboBox* m_flash;
    QComboBox* m_driveType;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_scan;
    QPushButton* m_help;
    int m_shownFirmware = 0;
    int m_shownDriveType = 0;
    bool m_cancelMark = false;
};

} // namespace kx
