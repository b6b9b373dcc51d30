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

// Each test puts a settings text into a temporary file, runs checkSettingsFile on it and compares
// the report: its text lines, its JSON form, its counts or single findings. The second argument
// says whether system ports are allowed, which turns most port refusals into warnings. Errors
// alone decide clean(), so a report with warnings can still be clean. fixture() supplies the
// larger sample from the fixtures directory and gives an empty array if it cannot be opened, which
// the full comparison in the first test then shows as a mismatch.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(KESTRUNE_FIXTURES "/check/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsCheck, OneFaultOfEachKind)
{
    const TempSettings file(fixture("faults.ini"));
    const SettingsCheckReport report = checkSettingsFile(file.path(), false);
    // A heading appears only for a section with findings: the summary counts ten models but nine
    // headings are listed, because the first [Clean] has none. [clean] repeats that name, as case
    // is ignored. Ports are read as hex and sleep as decimal, so 48G gives 0x48 and 12abc gives
    // 12. Of 12345 the low 16 bits remain, 0x2345. A sleep of -1 is reported as over the limit,
    // not as a negative number.
    const QStringList expected{
        u"[Stray]"_qs,
        u"  error: openaddr=48G: stray characters after the number: it reads as 0x48"_qs,
        u"  error: sleep=12abc: stray characters after the number: it reads as 12"_qs,
        u"[Wide]"_qs,
        u"  error: openaddr=12345: more than 16 bits: only the low 16 bits are used, 0x2345"_qs,
        u"[Odd]"_qs,
        u"  error: initGPIO=2E,87,2E: an odd number of items: the last port, 2E, has no value and is never "
        u"written"_qs,
        u"[Reset]"_qs,
        u"  error: openaddr=CF9: 0x0CF9 is a system port (PCI configuration and reset, 0CF8-0CFF): OPEN refuses "
        u"this model"_qs,
        u"  error: status=70: 0x0070 is a system port (CMOS, 0070-0071): GET STATUS refuses this model"_qs,
        u"[Unset]"_qs,
        u"  error: openaddr=: the open port is 0 (or missing): the model is not set up, OPEN refuses it"_qs,
        u"[Long]"_qs,
        u"  error: sleep=-1: Sleep is over the limit of 10000 ms: OPEN refuses this model"_qs,
        u"[Printer]"_qs,
        u"  error: baud=96OO: not a number from 1 to 4000000: it reads as 96"_qs,
        u"  error: flow=fast: flow \"fast\" is not one of none, rtscts, xonxoff."_qs,
        u"  error: device=: A receipt-printer model needs a device: a serial or USB printer device such as "
        u"/dev/ttyUSB0 or /dev/usb/lp0, or tcp:HOST:PORT."_qs,
        u"[Fine on Windows]"_qs,
        u"  warning: statusmask=20: the key appears again in this section: only its first line is read"_qs,
        u"  warning: opnaddr=1: not a key of a model: it is never read"_qs,
        u"  warning: GPIO=on: neither a number nor true, yes, false or no: it reads as off"_qs,
        u"  warning: openaddr=+0048F: reads as 0x48F, but in a form the property dialog and kestrunectl do not "
        u"take (a sign or more than 4 digits)"_qs,
        u"[clean]"_qs,
        u"  error: an earlier section has this name, as [Clean]: every reader takes the first, so this section's "
        u"keys are never read"_qs,
        file.path() + u": 10 models, 12 errors, 4 warnings"_qs,
    };
    // Compares the whole list at once, so the order of sections, the order of findings within one
    // and the summary line at the end are all fixed by this test.
    EXPECT_EQ(report.textLines(), expected) << report.textLines().join(u'\n').toStdString();
    EXPECT_FALSE(report.clean());
    EXPECT_EQ(report.errorCount(), 12);
    EXPECT_EQ(report.warningCount(), 4);
}

TEST(SettingsCheck, TheJsonFormHasEveryFinding)
{
    // status=48E is valid, which leaves two findings: a warning for GPIO=on and an error for
    // openaddr=48G.
    const TempSettings file("[A]\nopenaddr=48G\nstatus=48E\nGPIO=on\n");
    const QJsonObject json = checkSettingsFile(file.path(), false).toJson();
    EXPECT_EQ(json.value(u"file"_qs).toString(), file.path());
    EXPECT_FALSE(json.value(u"clean"_qs).toBool());
    EXPECT_EQ(json.value(u"models"_qs).toInt(), 1);
    EXPECT_EQ(json.value(u"errors"_qs).toInt(), 1);
    EXPECT_EQ(json.value(u"warnings"_qs).toInt(), 1);
    const QJsonArray findings = json.value(u"findings"_qs).toArray();
    // The lines below index the array, so the test stops here if the number of findings is not
    // two.
    ASSERT_EQ(findings.size(), 2);
    // In the order of the field table: GPIO comes before openaddr.
    EXPECT_EQ(findings[0].toObject().value(u"severity"_qs).toString(), u"warning"_qs);
    // The first error, though the second finding.
    const QJsonObject first = findings[1].toObject();
    EXPECT_EQ(first.value(u"section"_qs).toString(), u"A"_qs);
    EXPECT_EQ(first.value(u"key"_qs).toString(), u"openaddr"_qs);
    EXPECT_EQ(first.value(u"value"_qs).toString(), u"48G"_qs);
    EXPECT_EQ(first.value(u"severity"_qs).toString(), u"error"_qs);
    EXPECT_EQ(first.value(u"message"_qs).toString(), u"stray characters after the number: it reads as 0x48"_qs);
}

TEST(SettingsCheck, CleanFilesAndWarningsOnlyAreClean)
{
    // Covers the spellings that must pass without even a warning: a comment line, a 0x prefix,
    // lower-case hex digits and an even initGPIO list, here the two port and value pairs 2E,87 and
    // 4E,1. The printer section has no port keys at all, and none is missed.
    const TempSettings clean("; shop\r\n[A]\r\nGPIO=1\r\ninitGPIO=2E,87,0x4E,1\r\nopenaddr=0x48f\r\n"
                             "status=48E\r\nsleep=200\r\n[P]\r\nconnection=printer\r\n"
                             "device=tcp:127.0.0.1:9100\r\n");
    const SettingsCheckReport report = checkSettingsFile(clean.path(), false);
    EXPECT_TRUE(report.clean());
    EXPECT_TRUE(report.findings.isEmpty()) << report.textLines().join(u'\n').toStdString();
    // With nothing found, the summary is the only line and no section heading is printed.
    EXPECT_EQ(report.textLines(), QStringList{clean.path() + u": 2 models, 0 errors, 0 warnings"_qs});

    // An unknown key is only a warning, and a file with warnings but no errors still counts as
    // clean.
    const TempSettings warned("[A]\nopenaddr=48F\nstatus=48E\nunknown=1\n");
    EXPECT_TRUE(checkSettingsFile(warned.path(), false).clean());
}

TEST(SettingsCheck, AllowedSystemPortsAreWarnings)
{
    // Three system ports reached in three ways: CF9 as the open port, 64 as the status port, and
    // 60 by way of the set-up pair 5F,1. That last write is 16 bits wide, so it covers 5F and 60,
    // and 60 lies in the range 0060-0064 although 5F does not.
    const TempSettings file("[A]\nopenaddr=CF9\nstatus=64\nGPIO=1\ninitGPIO=5F,1\n");
    const SettingsCheckReport refused = checkSettingsFile(file.path(), false);
    EXPECT_EQ(refused.errorCount(), 3);
    // The same file again with system ports allowed: the three findings remain but are now
    // warnings, so the file becomes clean.
    const SettingsCheckReport allowed = checkSettingsFile(file.path(), true);
    EXPECT_TRUE(allowed.clean());
    EXPECT_EQ(allowed.warningCount(), 3);
    // The set-up list's finding comes third, after those of openaddr and status.
    EXPECT_EQ(allowed.findings[2].message,
              u"a 16-bit write to 0x005F also writes 0x0060, a system port (keyboard controller and system port "
              u"B, 0060-0064): used only because system ports are allowed"_qs);
}

TEST(SettingsCheck, PortFFFFIsAnErrorEvenWithSystemPortsAllowed)
{
    // Written (open port, GPIO set-up) it faults the CPU; read (status) it is fine.
    const TempSettings file("[A]\nopenaddr=FFFF\nstatus=FFFF\nGPIO=1\ninitGPIO=2E,87,FFFF,1\n");
    // Both settings must give the same result, because allowing system ports lifts a policy and
    // cannot make the write possible: its second byte would go to 0xFFFF + 1 = 0x10000, past the
    // last port.
    for (const bool allow : {false, true}) {
        const SettingsCheckReport report = checkSettingsFile(file.path(), allow);
        // Two errors from three uses of FFFF: openaddr and the second initGPIO pair are written,
        // while status is only read and adds nothing. In the list, FFFF stands in a port position;
        // 87 and 1 are values.
        EXPECT_EQ(report.errorCount(), 2) << report.textLines().join(u'\n').toStdString();
        EXPECT_EQ(report.warningCount(), 0) << report.textLines().join(u'\n').toStdString();
        const QString fault = u"a 16-bit write to 0xFFFF also reaches port 0x10000, outside the I/O permission "
                              u"bitmap: the CPU faults and the program is killed: OPEN refuses this model"_qs;
        EXPECT_TRUE(report.textLines().contains(u"  error: openaddr=FFFF: "_qs + fault))
            << report.textLines().join(u'\n').toStdString();
        EXPECT_TRUE(report.textLines().contains(u"  error: initGPIO=2E,87,FFFF,1: "_qs + fault))
            << report.textLines().join(u'\n').toStdString();
    }
}

TEST(SettingsCheck, AFileThatCannotBeReadIsOneError)
{
    // With false no file is created, so the path leads to nothing.
    const TempSettings missing(QByteArray(), false);
    SettingsCheckReport report = checkSettingsFile(missing.path(), false);
    EXPECT_FALSE(report.clean());
    EXPECT_EQ(report.textLines().first(), u"error: there is no such file"_qs);
    // A directory exists but cannot be read as a file, so the message differs from the one for a
    // missing path and carries the system's own error text.
    report = checkSettingsFile(missing.dir(), false);
    EXPECT_EQ(report.textLines().first(), u"error: it cannot be read: Is a directory"_qs);
    // No section was reached, so the count stays at zero.
    EXPECT_EQ(report.sectionCount, 0);
}

TEST(SettingsCheck, TheFileIsNotWritten)
{
    // The faulty sample is used on purpose: a checker that tidied what it complains about would
    // change these bytes, while a correct file could hide it.
    const QByteArray bytes = fixture("faults.ini");
    const TempSettings file(bytes);
    // The report is not needed here; only the file's content after the run matters.
    checkSettingsFile(file.path(), false);
    EXPECT_EQ(file.bytes(), bytes);
}

} // namespace
