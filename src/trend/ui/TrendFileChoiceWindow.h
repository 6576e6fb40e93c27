#pragma once

#include <QDialog>

namespace kx {

// "Trend File" (TOSCTRANSFER): which recording "Open" loads. The dialog's result is the choice.
class TrendFileChoiceWindow : public QDialog
{
    Q_OBJECT

public:
    enum Choice { Cancel = 0, LastRecording = 1, FromDisk = 2 };

    explicit TrendFileChoiceWindow(QWidget* parent = nullptr);
};

} // namespace kx
