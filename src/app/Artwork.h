#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kx {

// The program's own pictures for command bars and windows, drawn from small vector shapes so they
// stay sharp at every size. An unknown shape gives a null icon.
namespace Artwork {

QIcon icon(const QString& shape);
QPixmap picture(const QString& shape, int size);

} // namespace Artwork

} // namespace kx
