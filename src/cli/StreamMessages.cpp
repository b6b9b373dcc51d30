/*
 * Writes messages as UTF-8 lines to a device the caller provides.
 */
#include "cli/StreamMessages.h"

#include <QFileDevice>

namespace kestrune::cli {

void writeLine(QIODevice& device, const QString& text)
{
    device.write((text + QLatin1Char('\n')).toUtf8());
    // flush() belongs to QFileDevice, so other devices get the write alone.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        file->flush();
}

void StreamMessages::showMessage(const QString& text, const QString& detail)
{
    writeLine(m_device, text);
    if (!detail.isEmpty())
        writeLine(m_device, detail);
}

} // namespace kestrune::cli
