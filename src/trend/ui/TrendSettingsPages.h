#pragma once

#include "trend/TrendDisplaySettings.h"
#include "trend/TrendFileWriter.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kx {

class PromptService;
class TriggerGate;

// The trend window's six settings pages (`PageControl1`): "Signals", "Scaling", "Triggering",
// "Display", "Axis Scaling", "Tracing". The controls bound to the display settings write them and
// emit changed(); the signal, trigger and cursor controls are the window's to read and act on.
// A page other than the first goes back to "Signals" after 15 s left alone.
class TrendSettingsPages : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr int kChannels = TrendDisplaySettings::kChannels;

    // One channel's controls across the pages.
    struct Channel
    {
        QPushButton* swatch = nullptr;
        QComboBox* signal = nullptr;
        QCheckBox* visible = nullptr;
        QLabel* readout = nullptr;
        QLabel* scale = nullptr;
        QComboBox* node = nullptr;
        QCheckBox* scaleActive = nullptr;
        QLineEdit* minimum = nullptr;
        QLineEdit* maximum = nullptr;
        QLineEdit* unit = nullptr;
        QComboBox* width = nullptr;
    };

    TrendSettingsPages(TrendDisplaySettings& settings, PromptService& prompt, QWidget* parent = nullptr);
    ~TrendSettingsPages() override;

    std::array<Channel, kChannels>& channels() { return m_channels; }
    const std::array<Channel, kChannels>& channels() const { return m_channels; }
    QComboBox* triggerChannel() const { return m_triggerChannel; }
    QLineEdit* triggerLevel() const { return m_triggerLevel; }
    QComboBox* edge() const { return m_edge; }
    QCheckBox* singleShot() const { return m_singleShot; }
    QCheckBox* realValues() const { return m_realValues; }
    QCheckBox* autoScale() const { return m_autoScale; }
    QComboBox* grid() const { return m_grid; }
    QCheckBox* legend() const { return m_legend; }
    QComboBox* yRanging() const { return m_yRanging; }
    QComboBox* cursorChannel() const { return m_cursorChannel; }
    QColor cursorColour() const { return m_cursorColour; }

    // The settings into the controls, without changed().
    void applySettings();
    // Only the channels' scaling boxes (a recording brought its scaling).
    void showScaling();
    // The swatch of channel k (1..6) in its colour; without the outline while the trigger blinks.
    void setSwatch(int k, bool outline);
    // Every setting on, for real values beyond a fixed axis.
    void switchOnAutomaticScaling();
    void stopReturning();
    // The level (once taken), edge and single-shot controls write `trigger` from now on.
    void bindTrigger(TriggerGate& trigger);
    // The channels' signals and scaling as a recording's header carries them.
    void describeChannels(TrendFileHeader& header) const;
    // The signal selectors offer `names`, each at index 0, without announcing the change.
    void setSignalChoices(const QStringList& names);
    // The node selectors list `addresses` as "Node 001".. ("No Network" when none), each at `current`.
    void setNodeChoices(const QList<int>& addresses, int current, bool enabled);

signals:
    void changed();
    void colourRequested(int channel); // a channel's swatch
    void coloursRequested();           // "Signal colors"
    void cursorColourChosen(const QColor& colour);
    void triggerLevelTaken(double level);

private:
    QWidget* buildSignalsPage();
    QWidget* buildScalingPage();
    QWidget* buildTriggeringPage();
    QWidget* buildDisplayPage();
    QWidget* buildAxisPage();
    QWidget* buildTracingPage();
    void takeScaling(int k, bool minimum);
    void takeTriggerLevel();
    void takeAxisScaling();
    void chooseCursorColour();
    // Watches a number box: `enter` on Enter, `leave` when it loses the focus, other keys filtered.
    void watchNumberBox(QLineEdit* box, std::function<void()> enter, std::function<void()> leave);

    TrendDisplaySettings& m_settings;
    PromptService& m_prompt;
    std::array<Channel, kChannels> m_channels;
    std::vector<QObject*> m_boxWatches; // gone before the boxes, which lose the focus as they go
    QComboBox* m_triggerChannel = nullptr;
    QLineEdit* m_triggerLevel = nullptr;
    QComboBox* m_edge = nullptr;
    QCheckBox* m_singleShot = nullptr;
    QCheckBox* m_realValues = nullptr;
    QCheckBox* m_legend = nullptr;
    QCheckBox* m_ampm = nullptr;
    QComboBox* m_grid = nullptr;
    QCheckBox* m_autoScale = nullptr;
    QCheckBox* m_maxAdjust = nullptr;
    QCheckBox* m_minAdjust = nullptr;
    QComboBox* m_yRanging = nullptr;
    QPushButton* m_cursorSwatch = nullptr;
    QComboBox* m_cursorChannel = nullptr;
    QColor m_cursorColour{Qt::red};
    QTimer* m_revertTimer = nullptr;
};

} // namespace kx
