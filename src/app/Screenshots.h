#pragma once
// Pictures of the real dialogs for the documentation, each a grab of the
// dialog as it is laid out and filled:
//   main.png      the main window
//   property.png  the property dialog, the selected model in edit mode
//   about.png     the About box
//   pulse.png     the main window with a long pulse in progress (its Stop box)
//   monitor.png   the port monitor with the timing strip of a pulse
//   codepage-line.png  a window on a Big5 file read in a guessed windows-1252:
//                 the line that offers to read it in Big5

#include <QString>

namespace kestrune {
class UserMessages;
}

namespace kestrune::app {

class CKestruneDlg;

// Initialises dlg (loading its models), then writes the PNG files into dir.
// The pulses run on dlg's ports (simulated: the screenshot run simulates)
// with a model changed in memory only. False when a file could not be
// written.
bool writeScreenshots(CKestruneDlg& dlg, UserMessages& messages, const QString& dir);

} // namespace kestrune::app
