#pragma once
// Qt's own command-line options, which kestrune takes as every Qt program
// does: -platform offscreen, -style fusion, -reverse, -display :1,
// -qwindowgeometry 640x480, ... (also written with "--"). QApplication reads
// them and removes them from argc/argv when it is made; the program's own
// options are read without them, both by the scan before any Qt code runs
// (whether the I/O privilege is taken) and by the options parser, so both
// take the same words for Qt's: the value of a Qt option
// ("-qwindowtitle --simulate") is never read as one of the program's.

#include <QStringList>

#include <string>
#include <vector>

namespace kestrune::app {

// argv[1] to argv[argc - 1] without Qt's options and their values.
std::vector<std::string> withoutToolkitOptions(int argc, const char* const* argv);

// The same for a whole argument list (the program's name first, kept).
QStringList withoutToolkitOptions(const QStringList& arguments);

} // namespace kestrune::app
