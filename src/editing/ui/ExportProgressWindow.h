#pragma once

#include <QDialog>

class QLabel;

namespace kx {

// The small "Action:" window shown while an export is written.
class ExportProgressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent = nullptr);
    void showAction(const QString& text);

private:
    QLabel* m_action;
};

} // namespace kx
