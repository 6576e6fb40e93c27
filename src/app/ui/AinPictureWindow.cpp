#include "app/ui/AinPictureWindow.h"

#include "app/Artwork.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

AinPictureWindow::AinPictureWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAINVIEW"));
    setWindowTitle(QStringLiteral("AIN"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(Artwork::picture(QStringLiteral("monitor"), 128));
    layout->addWidget(picture);
}

} // namespace kx
