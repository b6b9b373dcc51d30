/*
 * Reads the icon from an embedded resource; the QIcon wraps that pixmap.
 */
#include "app/AppIcon.h"

namespace kestrune::app {

QPixmap appIconPixmap()
{
    return QPixmap(QStringLiteral(":/kestrune/icon128.png"));
}

QIcon appIcon()
{
    return QIcon(appIconPixmap());
}

} // namespace kestrune::app
