#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QPushButton;

namespace kx {

class PromptService;

// "Signal Colors": the six trace colours, each changed at once through the colour dialog.
class SignalColorsDialog : public QDialog
{
    Q_OBJECT

public:
    using Colours = std::array<quint32, 6>; // 0xAARRGGBB

    SignalColorsDialog(const Colours& colours, PromptService& prompt, QWidget* parent = nullptr);

    // Called for each colour the user picks (channel 1..6), before Accept.
    std::function<void(int channel, quint32 colour)> colourChanged;
    const Colours& colours() const { return m_colours; }

    void changeColour(int channel);

private:
    void paintSwatch(int channel);

    PromptService& m_prompt;
    Colours m_colours;
    std::array<QPushButton*, 6> m_swatches{};
};

} // namespace kx
