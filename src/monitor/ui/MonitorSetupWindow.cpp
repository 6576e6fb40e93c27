#include "monitor/ui/MonitorSetupWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kx {

MonitorSetupWindow::MonitorSetupWindow(QWidget* parent)
    : QDialog(parent), m_colour(new QComboBox(this)), m_chartColour(new QComboBox(this)),
      m_timeBase(new QComboBox(this))
{
    setObjectName(QStringLiteral("TSETMONI"));
    setWindowTitle(QStringLiteral("Monitor Setup"));
    auto* layout = new QHBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Meter type"), this);
    auto* tl = new QVBoxLayout(types);
    const QStringList names{QStringLiteral("Angular Gauge"), QStringLiteral("Linear Gauge"),
                            QStringLiteral("Sliding Scale"), QStringLiteral("Digital Display"),
                            QStringLiteral("Trending")};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(names[i], types);
        r->setObjectName(QStringLiteral("METER%1").arg(i));
        m_types[std::size_t(i)] = r;
        tl->addWidget(r);
    }
    layout->addWidget(types);

    auto* right = new QVBoxLayout;
    auto* text = new QLabel(QStringLiteral("- Select Meter Type\n- Press Accept\n\nNote: All meters will be "
                                           "automatically \nscaled during operation."),
                            this);
    right->addWidget(text);
    auto* form = new QFormLayout;
    m_colour->setObjectName(QStringLiteral("COLORBOX"));
    m_colour->addItems({QStringLiteral("Lime"), QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Yellow")});
    form->addRow(QStringLiteral("Digital colour"), m_colour);
    m_chartColour->setObjectName(QStringLiteral("SIGCOLORBOX"));
    m_chartColour->addItems({QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Blue"),
                             QStringLiteral("Yellow"), QStringLiteral("Lime")});
    form->addRow(QStringLiteral("Chart colour"), m_chartColour);
    m_timeBase->setObjectName(QStringLiteral("TIMEBASE"));
    m_timeBase->addItems(MonitorSettings::timeSpans());
    form->addRow(QStringLiteral("Time span"), m_timeBase);
    right->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Accept"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MonitorSetupWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MonitorSetupWindow::reject);
    right->addStretch();
    right->addWidget(buttons);
    layout->addLayout(right);
}

void MonitorSetupWindow::setSettings(const MeterSettings& settings)
{
    m_given = settings;
    m_types[std::size_t(std::clamp(settings.type, 0, 4))]->setChecked(true);
    // A clamped colour 4 is shown as lime.
    m_colour->setCurrentIndex(settings.digitalColour >= 0 && settings.digitalColour <= 3 ? settings.digitalColour : 0);
    m_chartColour->setCurrentIndex(std::clamp(settings.chartColour, 0, 4));
    m_timeBase->setCurrentIndex(std::clamp(settings.timeSpan, 0, MonitorSettings::kLastTimeSpan));
}

MeterSettings MonitorSetupWindow::settings() const
{
    if (result() != QDialog::Accepted)
        return m_given;
    MeterSettings s;
    for (int i = 0; i < 5; ++i)
        if (m_types[std::size_t(i)]->isChecked())
            s.type = i;
    s.digitalColour = m_colour->currentIndex();
    s.chartColour = m_chartColour->currentIndex();
    s.timeSpan = m_timeBase->currentIndex();
    return s;
}

void MonitorSetupWindow::accept()
{
    QDialog::accept();
}

} // namespace kx
