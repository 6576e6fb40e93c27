#pragma once

#include "monitor/MonitorSettings.h"

#include <QColor>
#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QRadioButton;

namespace kx {

// "Monitor Setup": a monitor's meter type, digital colour, chart colour and time span.
class MonitorSetupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MonitorSetupWindow(QWidget* parent = nullptr);

    void setSettings(const MeterSettings& settings);
    // The choices as shown; Accept keeps them, Cancel the meter type given to setSettings.
    MeterSettings settings() const;

    // The strip chart's trace colour for a SIGCOLORBOX index (a clamped 4 is lime too).
    static QColor chartColour(int index);

protected:
    // A click on a sample meter selects its type.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept() override;
    void showChartColour(int index);

    std::array<QRadioButton*, 5> m_types{};
    std::array<QWidget*, 5> m_samples{};
    QComboBox* m_colour;
    QComboBox* m_chartColour;
    QComboBox* m_timeBase;
    QFrame* m_chartSample;
    MeterSettings m_given;
};

} // namespace kx
