#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

struct AppContext;

// "Project Information": project name, user name and up to 20 lines about the project.
class ProjectInformationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectInformationWindow(AppContext& context, QWidget* parent = nullptr);

    // After a file was loaded only "&Close" is shown, which acts as Accept.
    void setAfterLoad(bool afterLoad);
    // Left with "&Cancel": the project file writer and New look at this.
    bool cancelled() const { return m_cancelled; }

    void acceptInput();
    void cancelInput();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QLineEdit* m_project;
    QLineEdit* m_user;
    QPlainTextEdit* m_info;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    QPushButton* m_close;
    bool m_cancelled = false;
};

} // namespace kx
