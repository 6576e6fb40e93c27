#pragma once

#include <QDialog>

class QCheckBox;

namespace kx {

struct AppContext;

// "Warning" before the keypad: the user may turn it off (L28).
class TWarning : public QDialog
{
    Q_OBJECT

public:
    explicit TWarning(AppContext& context, QWidget* parent = nullptr);
    void CloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QCheckBox* m_dontShow;
};

} // namespace kx
