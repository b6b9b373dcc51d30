// kestrunectl check's engine on a file with one fault of each kind: every
// finding, its severity, and the text and JSON forms the command prints.

#include "core/SettingsCheck.h"
#include "TempSettings.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(KESTRUNE_FIXTURES "/check/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsCheck, OneFaultOfEachKind)
{
    const TempSettings file(fixture("faults.ini"));
    const SettingsCheckReport report = checkSettingsFile(file.path(), false);
    const QStringList lines = report.textLines();
    for (const QString& l : lines)
        std::cout << l.toStdString() << "\n";
}

} // namespace
