#pragma once
// The About box (template 100): icon, two lines of text and "OK". It has no
// state; OK and Escape close it.

#include "app/DialogTemplate.h"

#include <QDialog>

namespace kestrune::app {

// The version the About box shows: major and minor of the build's version
// (1.0 for 1.0.0).
QString aboutVersion();

class CAboutDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    const DialogControls& controls() const { return m_controls; }

private:
    DialogControls m_controls;
};

} // namespace kestrune::app
