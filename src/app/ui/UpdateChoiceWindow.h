#pragma once

#include <QDialog>

class QRadioButton;

namespace kx {

// "Automatic Updates": asked once, on the first run.
class UpdateChoiceWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateChoiceWindow(QWidget* parent = nullptr);
    // Whether the user chose the automatic update notification.
    bool enableUpdates() const;

private:
    QRadioButton* m_yes;
    QRadioButton* m_no;
};

} // namespace kx
