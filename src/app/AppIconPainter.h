#pragma once
// The drawing of the application icon (icon 128): a cash drawer standing
// open, with a pulse on its front. Drawn on a 48 x 48 grid; the same shapes
// are in resources/kestrune.svg. The build paints it once into the PNG that
// the program embeds (tools/make_icon.cpp).

class QPainter;

namespace kestrune::app {

inline constexpr int kIconSize = 48;

// Paints the icon into the square (0, 0, size, size) of painter.
void paintKestruneIcon(QPainter& painter, int size);

} // namespace kestrune::app
