/*
 * Builds the About dialog: a bold, enlarged product name, the version taken from kProgramVersion,
 * a one-line description, the home page as a clickable link and a Close button. The dialog only
 * shows information and has no state of its own.
 */
#include "app/ui/AboutWindow.h"

#include "app/Preferences.h"
#include "widgets/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

AboutWindow::AboutWindow(const QString& homePage, QWidget* parent) : QDialog(parent)
{
    auto* layout =
        setUpDialog(*this, QStringLiteral("TAboutBox"), QStringLiteral("About Norvik KX300 Link Software"));
    auto* product = new QLabel(QStringLiteral("KX300 Link Software"), this);
    QFont f = product->font();
    f.setBold(true);
    // Scales the label's current point size by half again, so a 10 pt font becomes 15 pt.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    product->setFont(f);
    layout->addWidget(product);
    auto* version = new QLabel(QStringLiteral("Version ") + kProgramVersion, this);
    // The label, the link and the button get object names, so they can be found by name whatever
    // their text says.
    version->setObjectName(QStringLiteral("Version"));
    layout->addWidget(version);
    layout->addWidget(new QLabel(
        QStringLiteral("Programming, backup, monitoring and diagnostics of KX300 AC drives."), this));
    // The address is HTML-escaped before it goes into both the href and the visible text, so
    // characters such as & or < cannot break the rich-text markup.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(homePage.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("HomePageLink"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    layout->addWidget(link);
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    // Close accepts the dialog rather than rejecting it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

} // namespace kx
