#pragma once
// Where a companion window (the port monitor) goes: beside the main window
// where it fits, and always wholly inside the screen's available area (the
// screen less panels and docks).

#include <QRect>
#include <QSize>

namespace kestrune::app {

// The frame rectangle for a window of frame size `size` next to `main`
// (a frame rectangle too), within `available`:
//   - to the right of main, top edges level, when it fits there;
//   - else to the left of main;
//   - else as far right as it fits, over main if need be.
// The top edge is moved up as far as needed to keep the bottom on screen;
// a window larger than the available area is shrunk to it.
QRect besideWindow(const QRect& main, QSize size, const QRect& available, int gap = 8);

} // namespace kestrune::app
