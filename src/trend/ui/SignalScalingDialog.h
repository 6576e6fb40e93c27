#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kx {

class SettingsStore;
struct SignalScaling;

// "Signal Scaling" for one monitor slot: the maximum its gauges show and whether it applies.
class SignalScalingDialog : public QDialog
{
    Q_OBJECT

public:
    // slot 1..6; Accept changes that slot of scaling and stores its maximum.
    SignalScalingDialog(SignalScaling& scaling, SettingsStore& store, int slot, QWidget* parent = nullptr);

    // Enter: the text as a number, rewritten; leaving: limited to 1..2000 and shown with 2 decimals.
    void takeEntry(bool leaving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acceptScaling();

    SignalScaling& m_scaling;
    SettingsStore& m_store;
    int m_slot;
    QLineEdit* m_maximum;
    QCheckBox* m_active;
    QLabel* m_comment;
};

} // namespace kx
