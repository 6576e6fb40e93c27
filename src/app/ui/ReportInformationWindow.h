#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kx {

struct AppContext;

// "Report Information": a text printed at the bottom of a parameter report.
class ReportInformationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ReportInformationWindow(AppContext& context, QWidget* parent = nullptr);

    // For viewing: only "&Close", and the text is read-only.
    void setViewOnly(bool viewOnly);

    void acceptInput();
    void cancelInput();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QPlainTextEdit* m_info;
    QPushButton* m_accept;
    QPushButton* m_close;
    QPushButton* m_cancel;
    bool m_viewOnly = false;
};

} // namespace kx
