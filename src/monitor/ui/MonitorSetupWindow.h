#pragma once

#include "monitor/MonitorSettings.h"

#include <QDialog>

#include <array>

class QComboBox;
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

private:
    void accept() override;

    std::array<QRadioButton*, 5> m_types{};
    QComboBox* m_colour;
    QComboBox* m_chartColour;
    QComboBox* m_timeBase;
    MeterSettings m_given;
};

} // namespace kx
