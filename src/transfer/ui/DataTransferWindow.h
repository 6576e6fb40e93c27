#pragma once

#include "transfer/TransferProgress.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace kx {

class PromptService;
class TransferEngine;

// "Data Transfer": progress of a parameter transfer, with Abort.
class DataTransferWindow : public QDialog, public TransferProgress
{
    Q_OBJECT

public:
    DataTransferWindow(TransferEngine& engine, PromptService& prompt, QWidget* parent = nullptr);

    std::function<void()> beep;

    void ShowTransferWindow() override;
    void HideTransferWindow() override;
    void SetTransferMax(int n) override { m_max = n; }
    void SetTransferInfo(const QString& text) override;
    void SetTransferStep(int i, const QString& valueText, const QString& parameterText) override;

    void abortTransfer();
    // The user clicked another of the program's windows while the transfer runs.
    void handleFocusLoss();
    bool hiddenMark() const { return m_hidden; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override {} // Esc does not end a transfer; Abort does

private:
    TransferEngine& m_engine;
    PromptService& m_prompt;
    QLabel* m_parameter;
    QLabel* m_value;
    QLabel* m_info;
    QProgressBar* m_bar;
    int m_max = 0;
    bool m_hidden = true;
    bool m_asking = false;
};

} // namespace kx
