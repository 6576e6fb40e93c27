#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kx {

struct AppContext;
struct Preferences;

// "Program setup": every stored preference as a check box, the 50 Hz choice and the node count.
class ProgramSetupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProgramSetupWindow(AppContext& context, QWidget* parent = nullptr);

    // Starts the drive selection after "Standard software" changed (drive selection window).
    std::function<void()> startDriveSelection;

    void acceptInput();
    void cancelInput() { reject(); }
    // Leaving the node count field: empty or 0 and less become 1, 32 and more become 31.
    void checkNodeCount();

    // The check box of a stored value name ("L11").
    QCheckBox* box(const QString& valueName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadControls();
    void toggleStartupQuestions(bool checked);
    QCheckBox* box(bool Preferences::*flag) const;

    AppContext& m_ctx;
    std::vector<std::pair<bool Preferences::*, QCheckBox*>> m_boxes;
    QRadioButton* m_hz50;
    QRadioButton* m_hz60;
    QLineEdit* m_nodes;
    bool m_standardAtShow = false;
    bool m_fullyShown = false;
};

} // namespace kx
