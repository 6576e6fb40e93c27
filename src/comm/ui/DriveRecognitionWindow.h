#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;

namespace kx {

// "Automatic drive recognition": what the last drive scan found.
class DriveRecognitionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DriveRecognitionWindow(QWidget* parent = nullptr);

    void showResult(const QString& driveTypeText, const QString& firmwareText);
    // Close stores L12 as the opposite of the check box; the owner writes it where it lives.
    std::function<void(bool showNextTime)> storeShowAgain;
    void closeWindow();

private:
    QLabel* m_driveType;
    QLabel* m_firmware;
    QCheckBox* m_dontShow;
};

} // namespace kx
