/*
 * Builds the About box from its template, then completes its version label.
 */
#include "app/CAboutDlg.h"

#include "app/AppIcon.h"
#include "app/Templates.h"

#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

namespace kestrune::app {

QString aboutVersion()
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(KESTRUNE_VERSION));
    // A missing minor part counts as 0, so 2 gives 2.0.
    return QVersionNumber(version.majorVersion(), version.minorVersion()).toString();
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_controls(*this, kAboutDialogTemplate, appIconPixmap())
{
    auto* version = m_controls.item<QLabel>(IDC_VERSION);
    // The template's text must hold a place marker such as %1 for arg() to fill.
    version->setText(version->text().arg(aboutVersion()));
    connect(m_controls.item<QPushButton>(IDOK), &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kestrune::app
