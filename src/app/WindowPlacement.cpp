#include "app/WindowPlacement.h"

#include <algorithm>

namespace kestrune::app {

QRect besideWindow(const QRect& main, QSize size, const QRect& available, int gap)
{
    size = size.boundedTo(available.size());
    const int rightX = main.right() + 1 + gap;
    const int leftX = main.left() - gap - size.width();
    int x = 0;
    if (rightX + size.width() <= available.right() + 1)
        x = rightX;
    else if (leftX >= available.left())
        x = leftX;
    else
        x = available.right() + 1 - size.width();
    x = std::clamp(x, available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(main.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

} // namespace kestrune::app
