#pragma once
// Pictures of the real dialogs for the documentation: main.png, property.png
// and about.png, each a grab of the dialog as it is laid out and filled.

#include <QString>

namespace kestrune {
class UserMessages;
}

namespace kestrune::app {

class CKestruneDlg;

// Initialises dlg (loading its models), then writes the three PNG files into
// dir. The property dialog shows the selected model in edit mode. False when
// a file could not be written.
bool writeScreenshots(CKestruneDlg& dlg, UserMessages& messages, const QString& dir);

} // namespace kestrune::app
