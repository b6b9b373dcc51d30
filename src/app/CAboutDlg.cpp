#include "app/CAboutDlg.h"

#include "app/AppIcon.h"
#include "app/Templates.h"

#include <QPushButton>

namespace kestrune::app {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_controls(*this, kAboutDialogTemplate, appIconPixmap())
{
    connect(m_controls.item<QPushButton>(IDOK), &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kestrune::app
