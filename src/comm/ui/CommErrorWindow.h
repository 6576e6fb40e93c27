#pragma once

#include "comm/CommErrorPrompt.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace kx {

// "Error Detected": the communication error window with Retry, Abort and Ignore.
class CommErrorWindow : public QDialog, public CommErrorPrompt
{
    Q_OBJECT

public:
    explicit CommErrorWindow(QWidget* parent = nullptr);

    // Shows the window modally; tests replace it to press a button instead.
    std::function<int(QDialog&)> runModal = [](QDialog& d) { return d.exec(); };

    CommErrorChoice ask(const QString& text, bool ignoreEnabled) override;

    void retryExchange();
    void abortExchange();
    void ignoreError();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_retry;
    QPushButton* m_abort;
    QPushButton* m_ignore;
    // Kept between showings: closing by the title bar repeats the previous Retry/Abort.
    CommErrorChoice m_choice = CommErrorChoice::Abort;
    bool m_ignored = false;
};

} // namespace kx
