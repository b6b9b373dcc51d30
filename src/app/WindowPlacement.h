#pragma once
// Where a companion window (the port monitor) goes: beside the main window,
// covering none of it wherever the screen's available area (the screen less
// panels and docks) has room for both, and always wholly inside that area.

#include <QRect>
#include <QSize>

namespace kestrune::app {

struct SidePlacement {
    QRect companion;  // the companion's frame
    QRect main;       // the main window's frame: moved only to make room
};

// Frame rectangles for a companion of frame size `size` next to `main`, within
// `available`, trying in turn:
//   1. to the right of main, top edges level; else to the left of it;
//   2. narrowed (to no less than minimum's width) into the wider side;
//   3. main moved sideways so that both fit side by side (the companion
//      narrowed as far as needed, to no less than minimum's width);
//   4. as far right as it fits, over main.
// The top edge is moved up as far as needed to keep the bottom on screen; a
// companion larger than the available area is shrunk to it.
SidePlacement besideWindow(const QRect& main, QSize size, const QRect& available, QSize minimum = {},
                           int gap = 8);

} // namespace kestrune::app
