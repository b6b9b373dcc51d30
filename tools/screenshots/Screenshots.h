#pragma once
// Pictures of the real dialogs for the documentation, each a grab of the
// dialog as it is laid out and filled, driven through the dialogs' public
// interface on the simulated bus and printers:
//   main.png              the main window
//   property.png          the property dialog, the selected model in edit mode
//   property-printer.png  the same for the file's first receipt-printer model
//   device-chooser.png    that dialog with its Device list open
//   about.png             the About box
//   pulse.png             the main window with a long pulse in progress (its Stop box)
//   monitor.png           the port monitor with the timing strip of a pulse
//   drawer-test.png       the drawer test window during a run on a simulated drawer
//   codepage-line.png     a window on a Big5 file read in a guessed windows-1252:
//                         the line that offers to read it in Big5

#include <QString>

namespace kestrune::screenshots {

// Opens the main window on settingsPath and writes the PNG files into dir.
// Nothing of the settings file changes. False when a file could not be
// written.
bool writeScreenshots(const QString& settingsPath, const QString& dir);

} // namespace kestrune::screenshots
