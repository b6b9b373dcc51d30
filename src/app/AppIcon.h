#pragma once
// Icon 128, the application icon, as embedded in the program.

#include <QIcon>
#include <QPixmap>

namespace kestrune::app {

QPixmap appIconPixmap();
QIcon appIcon();

} // namespace kestrune::app
