// The log of drawer checks: every line a complete JSON object with the time,
// host, process, model and settings file; the file created with mode 0640;
// runs that share a file append to it; a log that cannot be written says why.

#include "core/CycleJson.h"
#include "core/EventLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace std::chrono_literals;

namespace {

// Sets the umask for one test and puts the old one back.
class Umask {
public:
    // umask() returns the previous mask, so one call both sets the new one and saves the old.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    // The mask is shared by the whole process. Restoring it in the destructor also covers a test
    // that an ASSERT ends early.
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Parses the log one line at a time. A line that is not valid JSON is reported but still adds an
// empty object, so the indexes of later lines stay in step with the file.
std::vector<QJsonObject> readLines(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<QJsonObject> lines;
    const QByteArray all = f.readAll();
    // Without a final line break the last record may be cut short, and the next append would run
    // into it.
    EXPECT_TRUE(all.endsWith('\n'));
    for (const QByteArray& line : all.split('\n')) {
        // Splitting at the final line break leaves one empty piece at the end, which is not a
        // record.
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        EXPECT_TRUE(doc.isObject()) << line.constData();
        lines.push_back(doc.object());
    }
    return lines;
}

// The settings path is relative on purpose: the first test expects the log to write it as an
// absolute path.
const EventLog::Context kContext{QStringLiteral("Till 1"), QStringLiteral("cashdrawer.ini")};

TEST(EventLog, EachLineSaysWhenWhereAndWhat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawer.log"));
    EventLog log;
    ASSERT_TRUE(log.open(path, kContext).ok());
    // Left at its defaults, which the start line must report: 10 cycles and a close timeout of
    // 30000 ms.
    CycleSettings settings;
    ASSERT_TRUE(log.append(cycleStartJson(settings)));
    ASSERT_TRUE(log.append(cycleJson({1, 84ms, 2080ms, false}, settings)));

    const auto lines = readLines(path);
    ASSERT_EQ(lines.size(), 2u);
    // Demands milliseconds and either Z or an offset from UTC, so that times from different hosts
    // can be compared.
    const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)"));
    for (const QJsonObject& line : lines) {
        EXPECT_TRUE(iso.match(line.value(QStringLiteral("time")).toString()).hasMatch())
            << qPrintable(line.value(QStringLiteral("time")).toString());
        EXPECT_EQ(line.value(QStringLiteral("host")).toString(), QSysInfo::machineHostName());
        EXPECT_EQ(line.value(QStringLiteral("pid")).toInteger(), ::getpid());
        EXPECT_EQ(line.value(QStringLiteral("model")).toString(), QStringLiteral("Till 1"));
        EXPECT_EQ(line.value(QStringLiteral("settings")).toString(),
                  QDir::current().absoluteFilePath(QStringLiteral("cashdrawer.ini")));
    }
    EXPECT_EQ(lines[0].value(QStringLiteral("event")).toString(), QStringLiteral("start"));
    EXPECT_EQ(lines[0].value(QStringLiteral("count")).toInt(), 10);
    EXPECT_EQ(lines[0].value(QStringLiteral("close_timeout_ms")).toInt(), 30000);
    EXPECT_EQ(lines[1].value(QStringLiteral("event")).toString(), QStringLiteral("cycle"));
    EXPECT_EQ(lines[1].value(QStringLiteral("open_ms")).toInt(), 84);
    EXPECT_EQ(lines[1].value(QStringLiteral("close_ms")).toInt(), 2080);
}

TEST(EventLog, CreatedWithMode0640)
{
    // Fixes the mask so the result does not depend on who runs the test. A file created with 0666
    // would end up 0644 under it; only a request without rights for others can give 0640.
    const Umask umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawer.log"));
    EventLog log;
    ASSERT_TRUE(log.open(path, kContext).ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Drops the file type bits of st_mode and compares the permissions alone.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(EventLog, RunsSharingAFileAppendWithoutLosingLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawer.log"));
    {
        // The inner block closes this file, so its line is on disk before either log opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"event\":\"earlier\"}\n");
    }
    // Both logs are open at the same time and write in turn. Each has its own file position, so
    // unless every write goes to the end of the file they would overwrite each other's lines.
    EventLog first;
    EventLog second;
    ASSERT_TRUE(first.open(path, kContext).ok());
    ASSERT_TRUE(second.open(path, {QStringLiteral("Till 2"), QStringLiteral("other.ini")}).ok());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(first.append({{QStringLiteral("event"), QStringLiteral("cycle")}, {QStringLiteral("cycle"), i}}));
        ASSERT_TRUE(second.append({{QStringLiteral("event"), QStringLiteral("cycle")}, {QStringLiteral("cycle"), i}}));
    }
    const auto lines = readLines(path);
    // The earlier line plus three from each log; an open that truncated the file would lose the
    // first.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].value(QStringLiteral("event")).toString(), QStringLiteral("earlier"));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].value(QStringLiteral("model")).toString(),
                  i % 2 == 1 ? QStringLiteral("Till 1") : QStringLiteral("Till 2"));
        EXPECT_EQ(lines[i].value(QStringLiteral("cycle")).toInt(), static_cast<int>((i + 1) / 2));
    }
}

TEST(EventLog, UnwritableLogSaysWhichFileAndWhy)
{
    QTemporaryDir dir;
    // The parent folders do not exist, and open() must report that rather than create them.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/drawer.log"));
    EventLog log;
    const CommandResult opened = log.open(missing, kContext);
    EXPECT_EQ(opened.status, CommandResult::Status::Failed);
    EXPECT_EQ(opened.message, QStringLiteral("Cannot write the log to %1: No such file or directory").arg(missing));
    // Appending after a failed open has to return false, not crash.
    EXPECT_FALSE(log.append({{QStringLiteral("event"), QStringLiteral("start")}}));

    // A full disk: the file opens, the line does not go out.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        EventLog full;
        ASSERT_TRUE(full.open(QStringLiteral("/dev/full"), kContext).ok());
        // The write must reach the device before append() returns; a line left in a buffer would
        // look like a success.
        EXPECT_FALSE(full.append({{QStringLiteral("event"), QStringLiteral("start")}}));
        EXPECT_EQ(full.lastError(), QStringLiteral("No space left on device"));
    }
}

// The JSON forms of cycle results: what a script reads.
struct CycleJsonCase {
    CycleResult result;
    QJsonObject expected;
};
void PrintTo(const CycleJsonCase& c, std::ostream* os) { *os << "cycle " << c.result.number; }

class CycleJsonForms : public ::testing::TestWithParam<CycleJsonCase> {};

// QJsonObject comparison ignores the order of keys but not extra ones, so a field that should have
// been left out fails the test too.
TEST_P(CycleJsonForms, Fields)
{
    CycleSettings settings;
    settings.count = 5;
    EXPECT_EQ(cycleJson(GetParam().result, settings), GetParam().expected);
}

// Supplies the fields common to all cycle lines; the count of 5 must match the one set in the test
// above.
QJsonObject cycleObject(int n, std::initializer_list<std::pair<QString, QJsonValue>> more)
{
    QJsonObject o{{QStringLiteral("event"), QStringLiteral("cycle")},
                  {QStringLiteral("cycle"), n},
                  {QStringLiteral("count"), 5}};
    for (const auto& [key, value] : more)
        o.insert(key, value);
    return o;
}

// A time that was not measured is left out rather than written as null or 0. A drawer that did not
// open has no "closed" field at all, and "interrupted" appears only when true.
INSTANTIATE_TEST_SUITE_P(Results, CycleJsonForms, ::testing::Values(
    CycleJsonCase{{1, 84ms, 2080ms, false},
                  cycleObject(1, {{QStringLiteral("opened"), true}, {QStringLiteral("open_ms"), 84},
                                  {QStringLiteral("closed"), true}, {QStringLiteral("close_ms"), 2080}})},
    CycleJsonCase{{2, std::nullopt, std::nullopt, false}, cycleObject(2, {{QStringLiteral("opened"), false}})},
    CycleJsonCase{{3, 80ms, std::nullopt, false},
                  cycleObject(3, {{QStringLiteral("opened"), true}, {QStringLiteral("open_ms"), 80},
                                  {QStringLiteral("closed"), false}})},
    CycleJsonCase{{4, 80ms, std::nullopt, true},
                  cycleObject(4, {{QStringLiteral("opened"), true}, {QStringLiteral("open_ms"), 80},
                                  {QStringLiteral("closed"), false}, {QStringLiteral("interrupted"), true}})}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CycleJsonSummary, NoMedianIsNull)
{
    CycleSummary summary;
    summary.count = 3;
    summary.cycles = 3;
    summary.failedToOpen = 3;
    const QJsonObject o = cycleSummaryJson(summary);
    // value() returns Undefined for a missing key, and isNull() is false for that, so the key must
    // be present with an explicit null.
    EXPECT_TRUE(o.value(QStringLiteral("median_open_ms")).isNull());
    // The end was not set, so this is the default: a run in which no drawer opened still counts as
    // completed.
    EXPECT_EQ(o.value(QStringLiteral("end")).toString(), QStringLiteral("completed"));
    summary.medianOpen = 81ms;
    summary.end = CycleSummary::End::Interrupted;
    EXPECT_EQ(cycleSummaryJson(summary).value(QStringLiteral("median_open_ms")).toInt(), 81);
    EXPECT_EQ(cycleSummaryJson(summary).value(QStringLiteral("end")).toString(), QStringLiteral("interrupted"));
}

} // namespace
