/*
 * Shows six rows of a label, a disabled button used only as a colour swatch, and a Change button.
 * Change asks PromptService for a colour; a chosen colour replaces the working copy, repaints its
 * swatch and is reported at once through colourChanged, so a listener sees each pick before Accept
 * or Cancel. Cancel only rejects: nothing further is sent for colours already reported, and
 * colours() still returns the picks made.
 */
#include "trend/ui/SignalColorsDialog.h"

#include "services/PromptService.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kx {

SignalColorsDialog::SignalColorsDialog(const Colours& colours, PromptService& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_colours(colours)
{
    setObjectName(QStringLiteral("TSIGCOLOR"));
    setWindowTitle(QStringLiteral("Signal Colors"));
    auto* grid = new QGridLayout(this);
    for (int k = 1; k <= 6; ++k) {
        auto* swatch = new QPushButton(this);
        swatch->setObjectName(QStringLiteral("SWATCH%1").arg(k));
        swatch->setFixedSize(40, 18);
        // Disabled so it cannot be clicked; it only shows the colour.
        swatch->setEnabled(false);
        m_swatches[std::size_t(k - 1)] = swatch;
        auto* change = new QPushButton(QStringLiteral("Change"), this);
        change->setObjectName(QStringLiteral("CHANGE%1").arg(k));
        // The 1-based channel number is captured by value for each row.
        connect(change, &QPushButton::clicked, this, [this, k] { changeColour(k); });
        grid->addWidget(new QLabel(QStringLiteral("Signal %1").arg(k), this), k - 1, 0);
        grid->addWidget(swatch, k - 1, 1);
        grid->addWidget(change, k - 1, 2);
        paintSwatch(k);
    }
    auto* accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("AcceptB"));
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelB"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(accept, 6, 1);
    grid->addWidget(cancel, 6, 2);
}

void SignalColorsDialog::changeColour(int channel)
{
    const std::optional<quint32> chosen = m_prompt.chooseColour(m_colours[std::size_t(channel - 1)]);
    // An empty result, a cancelled choice, leaves the colour, swatch and listener untouched.
    if (!chosen)
        return;
    m_colours[std::size_t(channel - 1)] = *chosen;
    paintSwatch(channel);
    if (colourChanged)
        colourChanged(channel, *chosen);
}

void SignalColorsDialog::paintSwatch(int channel)
{
    // QColor::fromRgb ignores the alpha byte and name() gives "#rrggbb", so the swatch is always
    // opaque.
    m_swatches[std::size_t(channel - 1)]->setStyleSheet(
        QStringLiteral("background:%1").arg(QColor::fromRgb(m_colours[std::size_t(channel - 1)]).name()));
}

} // namespace kx
