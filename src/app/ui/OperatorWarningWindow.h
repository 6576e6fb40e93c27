#pragma once

#include <QDialog>

class QCheckBox;

namespace kx {

struct AppContext;

// "Warning" before the keypad: the user may turn it off (L28).
class OperatorWarningWindow : public QDialog
{
    Q_OBJECT

public:
    explicit OperatorWarningWindow(AppContext& context, QWidget* parent = nullptr);
    void acknowledge();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QCheckBox* m_dontShow;
};

} // namespace kx
