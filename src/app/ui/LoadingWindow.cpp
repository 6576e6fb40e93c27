/*
 * Shows a frameless 420 by 220 splash window, centred on the primary screen and painted by hand: a
 * white field with a blue border, the product name, the version line and "Loading...". It also
 * joins the arguments it is given, minus the program's own options, into the start-up file string.
 */
#include "app/ui/LoadingWindow.h"

#include "app/Preferences.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kx {

LoadingWindow::LoadingWindow(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_startupFile(startupFileFrom(arguments))
{
    setObjectName(QStringLiteral("TLOADING"));
    setFixedSize(420, 220);
    // Moves the window so that its centre meets the centre of the screen's available area; with no
    // primary screen, the window stays where it was placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Skips --simulate, and skips --settings together with the argument after it, then joins what
// remains with spaces. For example, "--settings a.ini My File.kx" gives "My File.kx". A trailing
// --settings simply ends the loop.
QString LoadingWindow::startupFileFrom(const QStringList& arguments)
{
    QStringList parts;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--simulate"))
            continue;
        if (a == QLatin1String("--settings")) {
            ++i;
            continue;
        }
        parts << a;
    }
    return parts.join(QLatin1Char(' '));
}

void LoadingWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0, 70, 140), 2));
    // The rectangle is inset so the 2-pixel border is drawn wholly inside the window and not
    // clipped at its edges.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 70, 140));
    p.drawText(QRect(0, 40, width(), 60), Qt::AlignCenter, QStringLiteral("KX Link"));
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.setPen(Qt::darkGray);
    p.drawText(QRect(0, 105, width(), 24), Qt::AlignCenter,
               QStringLiteral("Norvik KX300 Link Software  -  Version ") + kProgramVersion);
    p.drawText(QRect(0, 160, width(), 24), Qt::AlignCenter, QStringLiteral("Loading..."));
}

} // namespace kx
