/*
 * Builds the trend window's six settings tabs and keeps their controls and the shared
 * TrendDisplaySettings in step. Most controls write into the settings as soon as they change and
 * emit changed(); applySettings() and showScaling() copy the settings back into the controls with
 * signals blocked, so the copy is not written back. Number boxes get a filter that rejects stray
 * keys, acts on Enter and commits on focus loss. A single-shot 15 s timer returns the pages to the
 * first tab, and an application-wide filter restarts it while the user works on a later tab.
 */
#include "trend/ui/TrendSettingsPages.h"

#include "services/PromptService.h"
#include "trend/TriggerGate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kx {

namespace {
// For example, the stem "SIG%1SCALE" with k = 3 gives "SIG3SCALE".
QString channelName(const char* stem, int k)
{
    return QString::fromLatin1(stem).arg(k);
}

// Keys a number box takes: digits, '-', '.', editing keys.
bool numberKey(const QKeyEvent* key, bool allowDot)
{
    const QString text = key->text();
    // An empty text (arrow, function or modifier keys) lets the key through.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab)
        return true;
    const QChar c = text.at(0);
    // Non-printable characters pass; letters and other punctuation are refused, so "e" or "+"
    // cannot be typed and exponent notation is never entered.
    return c.isDigit() || c == QLatin1Char('-') || (allowDot && c == QLatin1Char('.')) || !c.isPrint();
}

// Restarts the pages' return timer while the user works on a page other than the first.
class PageActivityWatch : public QObject
{
public:
    PageActivityWatch(QTabWidget* pages, QTimer* timer) : QObject(pages), m_pages(pages), m_timer(timer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter only watches and returns false, so every event still reaches its widget.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // The timer restarts only while a later tab is showing and the countdown is running;
            // start() counts the full 15 s again.
            if (m_pages->currentIndex() != 0 && m_timer->isActive()) {
                auto* widget = qobject_cast<QWidget*>(watched);
                // The filter sees events from the whole application, so only widgets inside these
                // pages count as activity.
                if (widget && m_pages->isAncestorOf(widget))
                    m_timer->start();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QTabWidget* m_pages;
    QTimer* m_timer;
};

// Calls `enter` on Enter, filters keys, calls `leave` when focus goes.
class NumberBoxFilter : public QObject
{
public:
    NumberBoxFilter(QObject* parent, std::function<void()> enter, std::function<void()> leave)
        : QObject(parent), m_enter(std::move(enter)), m_leave(std::move(leave))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter is consumed after its action, so the box itself never sees it; a null `enter`
            // makes Enter do nothing.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (m_enter)
                    m_enter();
                return true;
            }
            // Refused keys are consumed and never reach the box.
            if (!numberKey(key, true))
                return true;
        } else if (event->type() == QEvent::FocusOut && m_leave) {
            // Focus loss runs `leave`, and the event still goes on to the box.
            m_leave();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_leave;
};
} // namespace

TrendSettingsPages::TrendSettingsPages(TrendDisplaySettings& settings, PromptService& prompt, QWidget* parent)
    : QTabWidget(parent), m_settings(settings), m_prompt(prompt)
{
    setAccessibleName(QStringLiteral("Settings pages"));
    setObjectName(QStringLiteral("PageControl1"));
    // The order of the tabs fixes their indexes; index 0, Signals, is the page the timer returns
    // to.
    addTab(buildSignalsPage(), QStringLiteral("Signals"));
    addTab(buildScalingPage(), QStringLiteral("Scaling"));
    addTab(buildTriggeringPage(), QStringLiteral("Triggering"));
    addTab(buildDisplayPage(), QStringLiteral("Display"));
    addTab(buildAxisPage(), QStringLiteral("Axis Scaling"));
    addTab(buildTracingPage(), QStringLiteral("Tracing"));

    m_revertTimer = new QTimer(this);
    m_revertTimer->setObjectName(QStringLiteral("PanelRevertBack"));
    m_revertTimer->setInterval(15000);
    m_revertTimer->setSingleShot(true);
    m_revertTimer->setTimerType(Qt::PreciseTimer); // restarted often; a coarse one drifts by 750 ms
    // On timeout the pages go back to the first tab.
    connect(m_revertTimer, &QTimer::timeout, this, [this] { setCurrentIndex(0); });
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        // Switching to tab 0 does not stop the timer; its later timeout sets the index that is
        // already current.
        if (page != 0)
            m_revertTimer->start();
    });
    // Working on a page keeps it open: the page goes back only after 15 s left alone.
    qApp->installEventFilter(new PageActivityWatch(this, m_revertTimer));
}

void TrendSettingsPages::stopReturning()
{
    // The timer starts again on the next switch to a later tab.
    m_revertTimer->stop();
}

QWidget* TrendSettingsPages::buildSignalsPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    for (int k = 1; k <= kChannels; ++k) {
        Channel& c = m_channels[std::size_t(k - 1)];
        // Channels 1 to 3 fill columns 0 to 5, and 4 to 6 fill columns 6 to 11, one row each; for
        // example k = 5 gives row 1, column 6.
        const int col = ((k - 1) / 3) * 6;
        const int row = (k - 1) % 3;
        c.swatch = new QPushButton(page);
        c.swatch->setObjectName(channelName("SIGCOLOR%1", k));
        c.swatch->setFixedSize(22, 18);
        c.swatch->setToolTip(QStringLiteral("Click here to change trace color"));
        // Six rows of the same controls: a screen reader tells them apart by the signal's number.
        const QString signal = QStringLiteral("Signal %1").arg(k);
        c.swatch->setAccessibleName(signal + QStringLiteral(" colour"));
        // The signal carries the channel number, 1 to 6.
        connect(c.swatch, &QPushButton::clicked, this, [this, k] { emit colourRequested(k); });
        c.signal = new QComboBox(page);
        c.signal->setObjectName(channelName("Signal%1", k));
        c.signal->setMinimumWidth(170);
        c.signal->setAccessibleName(signal);
        c.signal->setToolTip(signal);
        c.visible = new QCheckBox(page);
        c.visible->setObjectName(channelName("S%1CC", k));
        c.visible->setToolTip(QStringLiteral("Check box to enable signal %1").arg(k));
        c.visible->setAccessibleName(signal + QStringLiteral(" shown"));
        c.readout = new QLabel(QStringLiteral("%1:").arg(k), page);
        c.readout->setObjectName(channelName("S%1C", k));
        c.readout->setMinimumWidth(120);
        c.scale = new QLabel(QStringLiteral("-"), page);
        c.scale->setObjectName(channelName("SIG%1SCALE", k));
        c.scale->setMinimumWidth(110);
        c.node = new QComboBox(page);
        c.node->setObjectName(channelName("NODE%1", k));
        // Stays the only entry until setNodeChoices() fills the list.
        c.node->addItem(QStringLiteral("No Network"));
        c.node->setAccessibleName(signal + QStringLiteral(" node"));
        c.node->setToolTip(signal + QStringLiteral(" node"));
        grid->addWidget(c.swatch, row, col);
        grid->addWidget(c.signal, row, col + 1);
        grid->addWidget(c.visible, row, col + 2);
        grid->addWidget(c.readout, row, col + 3);
        grid->addWidget(c.scale, row, col + 4);
        grid->addWidget(c.node, row, col + 5);
    }
    return page;
}

QWidget* TrendSettingsPages::buildScalingPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    for (int k = 1; k <= kChannels; ++k) {
        Channel& c = m_channels[std::size_t(k - 1)];
        // Five columns per half here: channel 4 starts at column 5, which leaves column 4 empty as
        // the gap between the halves.
        const int col = ((k - 1) / 3) * 5;
        const int row = (k - 1) % 3;
        c.scaleActive = new QCheckBox(QStringLiteral("Sig %1").arg(k), page);
        c.scaleActive->setObjectName(channelName("CB%1", k));
        c.scaleActive->setToolTip(QStringLiteral("Activate scaling"));
        connect(c.scaleActive, &QCheckBox::toggled, this, [this, k](bool on) {
            // Written without any check, unlike the limits.
            m_settings.scaleActive[std::size_t(k - 1)] = on;
            emit changed();
        });
        c.minimum = new QLineEdit(page);
        c.minimum->setObjectName(channelName("MINL%1", k));
        c.minimum->setAccessibleName(QStringLiteral("Signal %1 minimum").arg(k));
        c.minimum->setMaxLength(8);
        watchNumberBox(
            c.minimum,
            [c] { c.minimum->setText(QString::number(c.minimum->text().trimmed().toDouble(), 'f', 2)); },
            [this, k] { takeScaling(k, true); });
        c.maximum = new QLineEdit(page);
        c.maximum->setObjectName(channelName("MAXL%1", k));
        c.maximum->setAccessibleName(QStringLiteral("Signal %1 maximum").arg(k));
        c.maximum->setMaxLength(8);
        // The maximum has no Enter action: Enter is swallowed and nothing is taken until focus
        // leaves.
        watchNumberBox(c.maximum, nullptr, [this, k] { takeScaling(k, false); });
        c.unit = new QLineEdit(page);
        c.unit->setObjectName(channelName("SIG%1UNIT", k));
        c.unit->setAccessibleName(QStringLiteral("Signal %1 unit").arg(k));
        c.unit->setMaxLength(3);
        c.unit->setMaximumWidth(50);
        connect(c.unit, &QLineEdit::textChanged, this, [this, k](const QString& t) {
            // Written on every keystroke, up to the 3-character limit.
            m_settings.units[std::size_t(k - 1)] = t;
            emit changed();
        });
        // Both limits take the same width, wide enough for "-2000.00".
        const int limitWidth = c.minimum->fontMetrics().horizontalAdvance(QStringLiteral("-2000.000")) + 16;
        c.minimum->setFixedWidth(limitWidth);
        c.maximum->setFixedWidth(limitWidth);
        grid->addWidget(c.scaleActive, row, col);
        grid->addWidget(new QLabel(QStringLiteral("Min"), page), row, col + 1);
        grid->addWidget(c.minimum, row, col + 2);
        auto* max = new QHBoxLayout;
        max->setSpacing(6);
        max->addSpacing(8);
        max->addWidget(new QLabel(QStringLiteral("Max"), page));
        max->addWidget(c.maximum);
        max->addWidget(new QLabel(QStringLiteral("Unit"), page));
        max->addWidget(c.unit);
        grid->addLayout(max, row, col + 3);
    }
    // The two halves stay packed on the left with a gap between them.
    grid->setColumnMinimumWidth(4, 24);
    // Column 9, just past the right half, takes the spare width.
    grid->setColumnStretch(9, 1);
    return page;
}

TrendSettingsPages::~TrendSettingsPages()
{
    // A box being destroyed gives up the focus; its watch must not call into pages already half gone.
    for (QObject* watch : m_boxWatches)
        delete watch;
}

void TrendSettingsPages::watchNumberBox(QLineEdit* box, std::function<void()> enter,
                                        std::function<void()> leave)
{
    // The watch is a child of its box; it is also listed so the destructor can delete it before
    // the boxes go.
    auto* watch = new NumberBoxFilter(box, std::move(enter), std::move(leave));
    box->installEventFilter(watch);
    m_boxWatches.push_back(watch);
}

QWidget* TrendSettingsPages::buildTriggeringPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    m_triggerChannel = new QComboBox(page);
    m_triggerChannel->setObjectName(QStringLiteral("Triggerchannel"));
    m_triggerChannel->addItem(QStringLiteral("Auto"));
    // Index 0 is Auto, and index k is channel k.
    for (int k = 1; k <= kChannels; ++k)
        m_triggerChannel->addItem(QStringLiteral("Sig %1").arg(k));
    m_triggerLevel = new QLineEdit(QStringLiteral("0.00"), page);
    m_triggerLevel->setObjectName(QStringLiteral("TRIGGERLEV"));
    m_triggerLevel->setMaxLength(8);
    m_triggerLevel->setToolTip(QStringLiteral("Trigger level (real value)"));
    m_triggerLevel->setAccessibleName(QStringLiteral("Trigger level"));
    watchNumberBox(
        m_triggerLevel, [this] { takeTriggerLevel(); }, [this] { takeTriggerLevel(); });
    m_edge = new QComboBox(page);
    m_edge->setObjectName(QStringLiteral("Edge"));
    m_edge->addItems({QStringLiteral("Rise"), QStringLiteral("Fall")});
    m_singleShot = new QCheckBox(QStringLiteral("Single shot"), page);
    m_singleShot->setObjectName(QStringLiteral("Singleshot"));
    row->addWidget(new QLabel(QStringLiteral("Trigger channel:"), page));
    row->addWidget(m_triggerChannel);
    row->addWidget(new QLabel(QStringLiteral("Level:"), page));
    row->addWidget(m_triggerLevel);
    row->addWidget(new QLabel(QStringLiteral("Edge:"), page));
    row->addWidget(m_edge);
    row->addWidget(m_singleShot);
    row->addStretch(1);
    return page;
}

QWidget* TrendSettingsPages::buildDisplayPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    // No handler is connected to this box here; others read it through realValues(), and
    // applySettings() sets it.
    m_realValues = new QCheckBox(QStringLiteral("Show real values"), page);
    m_realValues->setObjectName(QStringLiteral("RealVal"));
    m_legend = new QCheckBox(QStringLiteral("Show legend"), page);
    m_legend->setObjectName(QStringLiteral("Showlegend1"));
    connect(m_legend, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.legend = on;
        emit changed();
    });
    m_ampm = new QCheckBox(QStringLiteral("12 Hr am/pm X-axis"), page);
    m_ampm->setObjectName(QStringLiteral("AMPM"));
    connect(m_ampm, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.ampm = on;
        emit changed();
    });
    grid->addWidget(m_realValues, 0, 0);
    grid->addWidget(m_legend, 1, 0);
    grid->addWidget(m_ampm, 2, 0);
    const QStringList widths{QStringLiteral("Single (1X)"), QStringLiteral("Double (2X)"),
                             QStringLiteral("Triple (3X)"), QStringLiteral("Quadruple (4X)")};
    for (int k = 1; k <= kChannels; ++k) {
        Channel& c = m_channels[std::size_t(k - 1)];
        c.width = new QComboBox(page);
        c.width->setObjectName(channelName("W%1", k));
        c.width->setToolTip(QStringLiteral("Signal %1 line width").arg(k));
        c.width->addItems(widths);
        connect(c.width, &QComboBox::currentIndexChanged, this, [this, k](int i) {
            // Stores the index: 0 for single width up to 3 for quadruple.
            m_settings.lineWidths[std::size_t(k - 1)] = i;
            emit changed();
        });
        // Labels go in columns 1 and 3 and selectors in 2 and 4; for example k = 4 gives row 0,
        // with its label in column 3 and its selector in column 4.
        grid->addWidget(new QLabel(QStringLiteral("Line %1:").arg(k), page), (k - 1) % 3,
                        1 + (k - 1) / 3 * 2);
        grid->addWidget(c.width, (k - 1) % 3, 2 + (k - 1) / 3 * 2);
    }
    auto* colours = new QPushButton(QStringLiteral("Signal colors"), page);
    colours->setObjectName(QStringLiteral("SelectColors"));
    connect(colours, &QPushButton::clicked, this, &TrendSettingsPages::coloursRequested);
    m_grid = new QComboBox(page);
    m_grid->setObjectName(QStringLiteral("GridSelect"));
    m_grid->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dots"),
                      QStringLiteral("Dot Dash Dot"), QStringLiteral("Dash Dot Dot"),
                      QStringLiteral("None")});
    connect(m_grid, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Stores the index 0 to 5, where 5 is "None".
        m_settings.grid = i;
        emit changed();
    });
    grid->addWidget(colours, 0, 5);
    grid->addWidget(m_grid, 1, 5);
    auto* note =
        new QLabel(QStringLiteral("Note: Grid can only be changed when the trend recorder is not running, "
                                  "changes will show at next start."),
                   page);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 5);
    return page;
}

QWidget* TrendSettingsPages::buildAxisPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto box = [page](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_autoScale = box("AutoScaleCheckBox", QStringLiteral("Automatic Scaling"));
    m_maxAdjust = box("MaxScaleAdjust", QStringLiteral("Maximum Adjust Enabled"));
    m_minAdjust = box("MinScaleAdjust", QStringLiteral("Minimum Adjust Enabled"));
    for (QCheckBox* b : {m_autoScale, m_maxAdjust, m_minAdjust}) {
        // Each of the three boxes leads to takeAxisScaling(), which reads all three at once.
        connect(b, &QCheckBox::toggled, this, &TrendSettingsPages::takeAxisScaling);
        row->addWidget(b);
    }
    row->addWidget(new QLabel(QStringLiteral("Y-Axis ranging:"), page));
    m_yRanging = new QComboBox(page);
    m_yRanging->setObjectName(QStringLiteral("YAXISRANGING"));
    m_yRanging->addItems(
        {QStringLiteral("Positive only (0 - 120%)"), QStringLiteral("Pos/Neg (-120% to 120%)")});
    connect(m_yRanging, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index 0 is positive only and 1 is Pos/Neg; the recording view puts the bottom of the
        // fixed axis at -120 for 1.
        m_settings.yRanging = i;
        emit changed();
    });
    row->addWidget(m_yRanging);
    row->addStretch(1);
    return page;
}

QWidget* TrendSettingsPages::buildTracingPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    m_cursorSwatch = new QPushButton(page);
    m_cursorSwatch->setObjectName(QStringLiteral("CSRCLR"));
    m_cursorSwatch->setFixedSize(22, 18);
    m_cursorSwatch->setToolTip(QStringLiteral("Click here to change cursor color"));
    m_cursorSwatch->setAccessibleName(QStringLiteral("Cursor colour"));
    m_cursorSwatch->setStyleSheet(QStringLiteral("background:%1").arg(m_cursorColour.name()));
    connect(m_cursorSwatch, &QPushButton::clicked, this, &TrendSettingsPages::chooseCursorColour);
    m_cursorChannel = new QComboBox(page);
    m_cursorChannel->setObjectName(QStringLiteral("TimeSelect"));
    for (int k = 1; k <= kChannels; ++k)
        m_cursorChannel->addItem(QString::number(k));
    row->addWidget(new QLabel(QStringLiteral("Cursor color:"), page));
    row->addWidget(m_cursorSwatch);
    row->addWidget(new QLabel(QStringLiteral("Cursor Signal:"), page));
    row->addWidget(m_cursorChannel);
    row->addStretch(1);
    return page;
}

void TrendSettingsPages::applySettings()
{
    const QSignalBlocker b1(m_legend);
    const QSignalBlocker b2(m_ampm);
    const QSignalBlocker b3(m_grid);
    const QSignalBlocker b4(m_yRanging);
    // One box's change handler reads all three: set them together.
    const QSignalBlocker b5(m_autoScale);
    const QSignalBlocker b6(m_maxAdjust);
    const QSignalBlocker b7(m_minAdjust);
    m_legend->setChecked(m_settings.legend);
    m_ampm->setChecked(m_settings.ampm);
    m_grid->setCurrentIndex(m_settings.grid);
    m_yRanging->setCurrentIndex(m_settings.yRanging);
    m_autoScale->setChecked(m_settings.autoY);
    m_maxAdjust->setChecked(m_settings.maxAdjust);
    m_minAdjust->setChecked(m_settings.minAdjust);
    // m_realValues is not blocked, so anything connected to its toggled signal still hears this
    // change.
    m_realValues->setChecked(m_settings.realValues);
    for (int k = 1; k <= kChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const QSignalBlocker block(m_channels[i].width);
        // Swatches are drawn from the stored colours, with an outline.
        setSwatch(k, true);
        m_channels[i].width->setCurrentIndex(m_settings.lineWidths[i]);
    }
    showScaling();
}

void TrendSettingsPages::showScaling()
{
    // A copy is taken before the loop, so the values that are set come from the settings as they
    // were when the call began.
    const auto units = m_settings.units; // the unit boxes write back as they change
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        const QSignalBlocker b1(c.scaleActive);
        const QSignalBlocker b2(c.unit);
        c.scaleActive->setChecked(m_settings.scaleActive[i]);
        c.minimum->setText(m_settings.minimumTexts[i]);
        c.maximum->setText(m_settings.maximumTexts[i]);
        c.unit->setText(units[i]);
    }
}

// The trigger is captured by reference and must outlive these connections. Edge and single shot
// reach it only when they change; nothing here copies their current state.
void TrendSettingsPages::bindTrigger(TriggerGate& trigger)
{
    connect(this, &TrendSettingsPages::triggerLevelTaken, this,
            [&trigger](double level) { trigger.level = level; });
    // Index 1 ("Fall") sets a falling edge.
    connect(m_edge, &QComboBox::currentIndexChanged, this, [&trigger](int i) { trigger.fall = i == 1; });
    connect(m_singleShot, &QCheckBox::toggled, this, [&trigger](bool on) { trigger.singleShot = on; });
}

void TrendSettingsPages::describeChannels(TrendFileHeader& header) const
{
    // Copies what the controls show, not m_settings, into the header arrays, which are indexed by
    // channel − 1.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& c = m_channels[i];
        header.signalIndexes[i] = c.signal->currentIndex();
        header.signalNames[i] = c.signal->currentText();
        header.minimumTexts[i] = c.minimum->text();
        header.maximumTexts[i] = c.maximum->text();
        header.units[i] = c.unit->text();
        header.scalingActive[i] = c.scaleActive->isChecked();
    }
}

void TrendSettingsPages::setSignalChoices(const QStringList& names)
{
    for (Channel& c : m_channels) {
        // Blocked so that clearing and refilling fires no selection handlers; every channel goes
        // back to index 0, and earlier choices are lost.
        const QSignalBlocker block(c.signal);
        c.signal->clear();
        c.signal->addItems(names);
        c.signal->setCurrentIndex(0);
    }
}

void TrendSettingsPages::setNodeChoices(const QList<int>& addresses, int current, bool enabled)
{
    for (Channel& c : m_channels) {
        c.node->clear();
        for (int address : addresses)
            c.node->addItem(QStringLiteral("Node %1").arg(address, 3, 10, QLatin1Char('0')), address);
        if (c.node->count() == 0)
            c.node->addItem(QStringLiteral("No Network"));
        // findData() gives -1 for an address not in the list; qMax turns that into the first
        // entry.
        c.node->setCurrentIndex(qMax(0, c.node->findData(current)));
        c.node->setEnabled(enabled);
    }
}

void TrendSettingsPages::setSwatch(int k, bool outline)
{
    // The stored colour is converted with rgbFromWindowsColour() before it is drawn.
    const QColor colour = QColor::fromRgb(rgbFromWindowsColour(m_settings.colours[std::size_t(k - 1)]));
    m_channels[std::size_t(k - 1)].swatch->setStyleSheet(
        QStringLiteral("background:%1; border:%2")
            .arg(colour.name(), outline ? QStringLiteral("1px solid black") : QStringLiteral("none")));
}

void TrendSettingsPages::switchOnAutomaticScaling()
{
    // Each box that actually changes goes through takeAxisScaling(), so changed may be emitted up
    // to three times; the settings hold all three as true after the last one.
    m_autoScale->setChecked(true);
    m_maxAdjust->setChecked(true);
    m_minAdjust->setChecked(true);
}

void TrendSettingsPages::takeAxisScaling()
{
    m_settings.autoY = m_autoScale->isChecked();
    m_settings.maxAdjust = m_maxAdjust->isChecked();
    m_settings.minAdjust = m_minAdjust->isChecked();
    emit changed();
}

void TrendSettingsPages::takeScaling(int k, bool minimum)
{
    Channel& c = m_channels[std::size_t(k - 1)];
    QLineEdit* box = minimum ? c.minimum : c.maximum;
    QString message;
    // The settings' setters do the checking and fill `message` when they refuse a value.
    const bool ok = minimum ? m_settings.setMinimumText(k, box->text(), &message)
                            : m_settings.setMaximumText(k, box->text(), &message);
    if (!ok)
        m_prompt.warning(message);
    // A refused entry goes too: the box shows the limit in force, never one that was not taken.
    box->setText(minimum ? m_settings.minimumTexts[std::size_t(k - 1)]
                         : m_settings.maximumTexts[std::size_t(k - 1)]);
    // Listeners are told only about an accepted limit.
    if (ok)
        emit changed();
}

void TrendSettingsPages::takeTriggerLevel()
{
    // Text that is not a number (for example, pasted text) becomes 0.
    const double level = m_triggerLevel->text().trimmed().toDouble();
    m_triggerLevel->setText(QString::number(level, 'f', 2));
    // Emitted on every Enter and focus loss, even when the level has not changed.
    emit triggerLevelTaken(level);
}

void TrendSettingsPages::chooseCursorColour()
{
    const std::optional<quint32> chosen = m_prompt.chooseColour(m_cursorColour.rgb());
    // A cancelled dialog leaves the colour and the swatch as they were.
    if (!chosen)
        return;
    m_cursorColour = QColor::fromRgb(*chosen);
    m_cursorSwatch->setStyleSheet(QStringLiteral("background:%1").arg(m_cursorColour.name()));
    emit cursorColourChosen(m_cursorColour);
}

} // namespace kx
