#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kx {

// The terminal dialog of the visual programming screen: the terminal's name, what program
// memory programs it for and its description, and for programmable terminals the way to its
// parameters.
class TerminalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TerminalDialog(QWidget* parent = nullptr);

    void setTexts(const QString& terminal, const QString& programmedFor, const QString& description,
                  bool offerChange);
    // Set by "&Change setting "; cleared on showing, by "&Close" and by closing the frame.
    bool changeSetting() const { return m_changeSetting; }

    void closeDialog();
    void changeSettingAndClose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_terminal;
    QLabel* m_programmedFor;
    QLabel* m_description;
    QPushButton* m_change;
    bool m_changeSetting = false;
};

} // namespace kx
