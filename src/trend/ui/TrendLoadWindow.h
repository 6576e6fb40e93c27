#pragma once

#include <QDialog>

class QProgressBar;

namespace kx {

// "Trend Recorder" (TLoadTrendWindow): shown without blocking while a recording is scanned and
// loaded, with its progress and "&Abort".
class TrendLoadWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TrendLoadWindow(QWidget* parent = nullptr);
    ~TrendLoadWindow() override;

    void setProgress(int percent);
    int progress() const;
    // The wait cursor while the rows load; closing the window restores the normal one.
    void showWaitCursor();
    // "&Abort": asks the reader to stop, and closes.
    void abortLoading();

signals:
    void abortRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* m_bar;
    bool m_waitCursor = false;
};

} // namespace kx
