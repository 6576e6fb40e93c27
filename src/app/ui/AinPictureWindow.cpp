/*
 * Builds the "AIN" dialog: one label showing the "monitor" artwork, placed in the layout that
 * setUpDialog returns.
 */
#include "app/ui/AinPictureWindow.h"

#include "app/Artwork.h"
#include "widgets/DialogParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

AinPictureWindow::AinPictureWindow(QWidget* parent) : QDialog(parent)
{
    auto* layout = setUpDialog(*this, QStringLiteral("TAINVIEW"), QStringLiteral("AIN"));
    auto* picture = new QLabel(this);
    picture->setPixmap(Artwork::picture(QStringLiteral("monitor"), 128));
    layout->addWidget(picture);
}

} // namespace kx
