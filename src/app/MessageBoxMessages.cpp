/*
 * Each message blocks its caller until the user closes the box, since exec() runs its own event
 * loop; an owner already destroyed reads as null.
 */
#include "app/MessageBoxMessages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace kestrune::app {

QString MessageBoxMessages::applicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void MessageBoxMessages::showMessage(const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::Warning, applicationTitle(), text, QMessageBox::Ok, m_owner);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

} // namespace kestrune::app
