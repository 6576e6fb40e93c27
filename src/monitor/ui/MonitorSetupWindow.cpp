/*
 * Shows a monitor's meter choices as five radio buttons, each beside a sample of that meter, plus
 * combo boxes for digital colour, chart colour and time span. setSettings loads a MeterSettings
 * into the controls and keeps a copy. After the dialog closes, settings() reads the controls back
 * only if the dialog was accepted, and otherwise returns that copy. A click on a sample reaches
 * eventFilter, which checks the matching radio button, and the chart colour combo repaints a small
 * swatch through showChartColour.
 */
#include "monitor/ui/MonitorSetupWindow.h"

#include "widgets/AngularGauge.h"
#include "widgets/LinearGauge.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/TypingRefusal.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
// The trending sample: a trace on a small chart face.
class TrendSample : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.fillRect(face, Qt::white);
        p.setPen(QColor(190, 190, 190));
        p.drawRect(face);
        QPainterPath trace;
        // 41 points (i = 0..40) span the face. The factor 0.5 + 0.5*i/40 grows the sine's height
        // from half at the left edge to full at the right: it is 0.75 at i = 20, so the swing
        // reaches 0.35 of the face height only at the right end.
        const int points = 40;
        for (int i = 0; i <= points; ++i) {
            const double x = face.left() + face.width() * i / points;
            const double y =
                face.center().y() - face.height() * 0.35 * std::sin(i * 0.35) * (0.5 + 0.5 * i / points);
            // The first point starts the path, and each later point joins it with a straight
            // segment.
            if (i == 0)
                trace.moveTo(x, y);
            else
                trace.lineTo(x, y);
        }
        p.setPen(QPen(Qt::blue, 1.5));
        p.drawPath(trace);
    }
};
} // namespace

MonitorSetupWindow::MonitorSetupWindow(QWidget* parent)
    : QDialog(parent), m_colour(new QComboBox(this)), m_chartColour(new QComboBox(this)),
      m_timeBase(new QComboBox(this))
{
    setObjectName(QStringLiteral("TSETMONI"));
    setWindowTitle(QStringLiteral("Monitor Setup"));
    auto* layout = new QHBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Meter type"), this);
    auto* tl = new QGridLayout(types);
    const QStringList names{QStringLiteral("Angular Gauge"), QStringLiteral("Linear Gauge"),
                            QStringLiteral("Sliding Scale"), QStringLiteral("Digital Display"),
                            QStringLiteral("Trending")};
    auto* angular = new AngularGauge(types);
    angular->setRange(0, 100);
    angular->setValue(60);
    auto* linear = new LinearGauge(LinearGauge::Style::Bar, types);
    linear->setRange(0, 100);
    linear->setValue(60);
    auto* sliding = new LinearGauge(LinearGauge::Style::SlidingScale, types);
    sliding->setSpan(200);
    sliding->setValue(60);
    auto* digital = new SevenSegmentDisplay(4, types);
    digital->setFixed(60.0, 1);
    // This order matches names and the radio buttons, so index i is both the sample for radio i
    // and the type value settings() reports, from angular 0 to trending 4.
    m_samples = {angular, linear, sliding, digital, new TrendSample(types)};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(names[i], types);
        r->setObjectName(QStringLiteral("METER%1").arg(i));
        m_types[std::size_t(i)] = r;
        QWidget* sample = m_samples[std::size_t(i)];
        sample->setObjectName(QStringLiteral("SAMPLE%1").arg(i));
        sample->setFixedSize(i == 0 ? QSize(120, 96) : QSize(120, 52));
        sample->setToolTip(names[i]);
        // Sends the sample's mouse events to eventFilter, where a release selects radio i.
        sample->installEventFilter(this);
        tl->addWidget(r, i, 0);
        tl->addWidget(sample, i, 1);
    }
    layout->addWidget(types);

    auto* right = new QVBoxLayout;
    auto* text = new QLabel(QStringLiteral("- Select Meter Type\n- Press Accept\n\nNote: All meters will be "
                                           "automatically \nscaled during operation."),
                            this);
    right->addWidget(text);
    auto* form = new QFormLayout;
    m_colour->setObjectName(QStringLiteral("COLORBOX"));
    m_colour->addItems(
        {QStringLiteral("Lime"), QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Yellow")});
    form->addRow(QStringLiteral("Digital colour"), m_colour);
    m_chartColour->setObjectName(QStringLiteral("SIGCOLORBOX"));
    m_chartColour->addItems({QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Blue"),
                             QStringLiteral("Yellow"), QStringLiteral("Lime")});
    m_chartSample = new QFrame(this);
    m_chartSample->setObjectName(QStringLiteral("Sig1Color"));
    m_chartSample->setFixedSize(22, 14);
    m_chartSample->setFrameShape(QFrame::Box);
    m_chartSample->setAutoFillBackground(true);
    m_chartSample->setAccessibleName(QStringLiteral("Chart colour sample"));
    connect(m_chartColour, &QComboBox::currentIndexChanged, this, &MonitorSetupWindow::showChartColour);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(m_chartColour, 1);
    chartRow->addWidget(m_chartSample);
    form->addRow(QStringLiteral("Chart colour"), chartRow);
    m_timeBase->setObjectName(QStringLiteral("TIMEBASE"));
    m_timeBase->addItems(MonitorSettings::timeSpans());
    refuseTyping(m_timeBase);
    form->addRow(QStringLiteral("Time span"), m_timeBase);
    right->addLayout(form);
    // addItems on the empty combo already made index 0 current before the connect above, so no
    // signal reached showChartColour. This call paints the swatch for that first entry.
    showChartColour(0);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("Accept"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MonitorSetupWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MonitorSetupWindow::reject);
    right->addStretch();
    right->addWidget(buttons);
    layout->addLayout(right);
}

void MonitorSetupWindow::setSettings(const MeterSettings& settings)
{
    // Kept whole so settings() can hand it back unchanged when the dialog is cancelled or never
    // accepted.
    m_given = settings;
    // Out-of-range types are clamped, so 7 checks Trending and -1 checks Angular Gauge. The radio
    // buttons share a parent, so checking one unchecks the others.
    m_types[std::size_t(std::clamp(settings.type, 0, 4))]->setChecked(true);
    // A clamped colour 4 is shown as lime.
    m_colour->setCurrentIndex(
        settings.digitalColour >= 0 && settings.digitalColour <= 3 ? settings.digitalColour : 0);
    m_chartColour->setCurrentIndex(std::clamp(settings.chartColour, 0, 4));
    // A time span past the list lands on its last entry, kLastTimeSpan.
    m_timeBase->setCurrentIndex(std::clamp(settings.timeSpan, 0, MonitorSettings::kLastTimeSpan));
}

MeterSettings MonitorSetupWindow::settings() const
{
    // QDialog's result starts as Rejected, so a call before the dialog runs also returns the
    // stored settings.
    if (result() != QDialog::Accepted)
        return m_given;
    // Starts from a default MeterSettings. Fields the dialog does not show keep their defaults
    // rather than the values given to setSettings, and type keeps its default if no radio button
    // is checked.
    MeterSettings s;
    for (int i = 0; i < 5; ++i)
        if (m_types[std::size_t(i)]->isChecked())
            s.type = i;
    // Indices are stored as they are: digital colour 0 is Lime in its list, while chart colour 0
    // is Black.
    s.digitalColour = m_colour->currentIndex();
    s.chartColour = m_chartColour->currentIndex();
    s.timeSpan = m_timeBase->currentIndex();
    return s;
}

void MonitorSetupWindow::accept()
{
    QDialog::accept();
}

QColor MonitorSetupWindow::chartColour(int index)
{
    // The table follows the SIGCOLORBOX item order, with custom shades for Yellow and Lime.
    // Clamping keeps any index in range, so -1 gives black and 9 gives the lime shade.
    static const QColor kColours[] = {Qt::black, Qt::red, Qt::blue, QColor(200, 170, 0), QColor(0, 200, 60)};
    return kColours[std::clamp(index, 0, 4)];
}

void MonitorSetupWindow::showChartColour(int index)
{
    QPalette palette = m_chartSample->palette();
    // The swatch shows this colour through the Window role because autoFillBackground was turned
    // on for it.
    palette.setColor(QPalette::Window, chartColour(index));
    m_chartSample->setPalette(palette);
}

bool MonitorSetupWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of a click selects a type; presses and other events pass through untouched.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i) {
            if (watched == m_samples[std::size_t(i)] && !m_types[std::size_t(i)]->isChecked())
                m_types[std::size_t(i)]->setChecked(true);
        }
    }
    // Returns the base result, so the event is not consumed and the sample still receives it.
    return QDialog::eventFilter(watched, event);
}

} // namespace kx
