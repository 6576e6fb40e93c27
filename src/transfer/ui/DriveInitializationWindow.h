#pragma once

#include <QDialog>

class QRadioButton;

namespace kx {

class SettingsStore;

// "Select Default Class": on the first start, whether the defaults follow the 50 Hz or the
// 60 Hz motor class.
class DriveInitializationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DriveInitializationWindow(SettingsStore& store, QWidget* parent = nullptr);

    // Default-class mode: the 60 Hz class preselected.
    void showDefaultClassMode();
    void acceptInput();

private:
    SettingsStore& m_store;
    QRadioButton* m_50;
    QRadioButton* m_60;
};

} // namespace kx
