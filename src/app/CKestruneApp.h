#pragma once
// The application object: picks the port back end, runs
// the main dialog modally and ends when it closes. Port access itself starts
// while the dialog initialises and stops after its window has gone (the
// dialog's core owns that); the program then ends without a message loop of
// its own.

#include "app/StartOptions.h"

#include <QApplication>

namespace kestrune::app {

class CKestruneApp final : public QApplication {
public:
    CKestruneApp(int& argc, char** argv);

    // Runs the whole program with these (already read) options; returns the
    // process's exit status.
    int InitInstance(const StartOptions& options);
};

} // namespace kestrune::app
