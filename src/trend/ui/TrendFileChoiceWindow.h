#pragma once

#include <QDialog>
#include <QString>

#include <optional>

namespace kx {

class PromptService;
struct WindowServices;

// A recording chosen for "Open": its path, and whether it is the last recording (the temporary file).
struct TrendFileChoice
{
    QString path;
    bool temporary = false;
};

// "Trend File" (TOSCTRANSFER): which recording "Open" loads. The dialog's result is the choice.
class TrendFileChoiceWindow : public QDialog
{
    Q_OBJECT

public:
    enum Choice { Cancel = 0, LastRecording = 1, FromDisk = 2 };

    explicit TrendFileChoiceWindow(QWidget* parent = nullptr);

    // The window, then the last recording ("Data File does not exist" when there is none) or the open
    // dialog; none when nothing is to be opened.
    static std::optional<TrendFileChoice> choose(QWidget* parent, const WindowServices& services,
                                                 PromptService& prompt);
};

} // namespace kx
