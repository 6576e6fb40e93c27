/*
 * Simulates a drive for demo mode. A 50 ms timer feeds one row per tick through the same
 * TrendChart interface acquisition uses. start clears the data, shows only channel 1 and opens a
 * time window at the current time; stop merely halts the timer, leaving the data drawn.
 */
#include "trend/ui/TrendDemo.h"

#include "trend/TrendChart.h"
#include "trend/TrendFileWriter.h" // kTrendChannels
#include "trend/ui/StripChart.h"

#include <QDateTime>
#include <QTimer>

namespace kx {

TrendDemo::TrendDemo(StripChart& chart, TrendChart& feed, QObject* parent)
    : QObject(parent), m_chart(chart), m_feed(feed), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("DemoTimer"));
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TrendDemo::tick);
}

void TrendDemo::start(double span)
{
    m_feed.clearData();
    m_chart.setChannel(1, true, QStringLiteral("Output Freq. (Simulation)"));
    for (int k = 2; k <= kTrendChannels; ++k)
        m_chart.setChannel(k, false, QStringLiteral("-"));
    m_chart.setXWindow(QDateTime::currentMSecsSinceEpoch() / 1000.0, span);
    m_value = 0;
    m_step = 1;
    m_timer->start();
}

void TrendDemo::stop()
{
    m_timer->stop();
}

bool TrendDemo::running() const
{
    return m_timer->isActive();
}

void TrendDemo::tick()
{
    // At the capacity the data is cleared and the wave starts a fresh chart, so the demo can run
    // indefinitely.
    if (m_feed.rowCount() >= TrendChart::kCapacity)
        m_feed.clearData();
    m_feed.openRow(QDateTime::currentDateTime());
    m_feed.plotValue(1, m_value, 60.0, 0.0);
    m_chart.follow();
    m_chart.refresh();
    // The direction flips at the ends before the step is added, so the values run 0, 1, …, 60, 59,
    // …, 0, 1. At 60 the step becomes -1, giving 59 next.
    if (m_value >= 60)
        m_step = -1;
    else if (m_value <= 0)
        m_step = 1;
    m_value += m_step;
}

} // namespace kx
