/*
 * Tries the placements from the least to the most disturbing and returns the first that fits.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace kestrune::app {

SidePlacement besideWindow(const QRect& main, QSize size, const QRect& available, QSize minimum, int gap)
{
    size = size.boundedTo(available.size());
    // size was shrunk first, so the clamp's upper bound cannot fall below its lower one.
    const int top = std::clamp(main.top(), available.top(), available.bottom() + 1 - size.height());
    const auto at = [&](int x, int width) {
        return SidePlacement{QRect(x, top, width, size.height()), main};
    };
    const int rightX = main.right() + 1 + gap;
    // QRect's right() is the last column inside, hence the + 1: main over columns 100 to 1099, gap
    // 8 and a screen ending at 1919 give rightX 1108 and 812 columns of room.
    const int rightRoom = available.right() + 1 - rightX;
    const int leftRoom = main.left() - gap - available.left();
    if (size.width() <= rightRoom)
        return at(rightX, size.width());
    if (size.width() <= leftRoom)
        return at(main.left() - gap - size.width(), size.width());

    // At least 1, because a default QSize has width -1.
    const int minWidth = std::clamp(minimum.width(), 1, size.width());
    if (std::max(rightRoom, leftRoom) >= minWidth) {
        if (rightRoom >= leftRoom)
            return at(rightX, rightRoom);
        return at(available.left(), leftRoom);
    }

    const int besideRoom = available.width() - main.width() - gap;
    if (besideRoom >= minWidth) {
        // The pair against the right edge, main moved left just enough.
        const int width = std::min(size.width(), besideRoom);
        SidePlacement placed = at(available.right() + 1 - width, width);
        placed.main.moveLeft(placed.companion.left() - gap - main.width());
        return placed;
    }
    return at(available.right() + 1 - size.width(), size.width());
}

} // namespace kestrune::app
