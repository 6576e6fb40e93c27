#pragma once

#include <QDialog>

class QLabel;

namespace kx {

// Asked before the quick setup while offline: set up a connected drive (ONLINE) or prepare a
// setup offline. Its result is a QuickSetupStart::Selection: 0 cancel, 1 offline, 2 online.
class QuickSetupSelectionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit QuickSetupSelectionWindow(QWidget* parent = nullptr);

    void chooseOffline();
    void chooseOnline();
    void cancelWizard();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_title = nullptr;
};

} // namespace kx
