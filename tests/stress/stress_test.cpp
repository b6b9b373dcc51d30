// Saves under faults and concurrency, through the real save path in a real
// process (kestrune_save_loop):
//  - a saving process is killed (SIGKILL) at random moments, many times; after
//    each kill the file parses, every model in it is wholly one version (the
//    old or the new, never a mix), versions never go back, and the parts of
//    the file no save touches are as they were;
//  - two processes add and save different models in the same file at the
//    same time; neither loses a model or a save.

#include "StressModels.h"

#include "FakeOutside.h"
#include "ShowingCore.h"
#include "core/KestruneCore.h"
#include "settings/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kSaveLoop = QStringLiteral(KESTRUNE_SAVE_LOOP);

// Bytes before the first model; no save touches them.
const QByteArray kPreamble =
    "; Kestrune stress test. This comment and [Other] are never saved over.\n"
    "[Other]\n"
    "key = a value that stays\n";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The models in the file by name, read as the program's start-up load reads them.
struct Loaded {
    bool ok = false;
    QStringList names;
    std::map<QString, DrawerModel> models;
    QStringList messages;
};

Loaded load(const QString& path)
{
    SimulatedPortAccess bus;
    FakeWait wait;
    SortedModelList list;
    RecordingMessages messages;
    Loaded result;
    {
        ShowingCore core(bus, wait, list, messages);
        result.ok = core.loadModels(path);
        result.names = core.table().names();
        for (int i = 0; i < result.names.size(); ++i)
            result.models.emplace(result.names[i], *core.table().slot(i));
    }
    result.messages = messages.texts;
    return result;
}

bool runToEnd(QProcess& p, const QStringList& args, QString* output)
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kSaveLoop, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

QStringList strayFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(u"cashdrawer.ini"_s);
    return names;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(CrashSafeSaves, AKilledSaveLeavesEveryModelWholeAndNothingElseChanged)
{
    constexpr int kKills = 200;
    // At least kMinimumKills however long they take (a sanitizer build on a
    // loaded machine is slow to start each saver); more while the time
    // budget lasts.
    constexpr int kMinimumKills = 40;
    constexpr auto kBudget = std::chrono::seconds(20);
    constexpr int kModels = 4;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"cashdrawer.ini"_s);
    ASSERT_TRUE(writeFile(path, kPreamble));
    {
        QProcess setup;
        QString output;
        ASSERT_TRUE(runToEnd(setup, {u"add"_s, path, u"Model"_s, QString::number(kModels), u"1"_s}, &output))
            << output.toStdString();
    }
    QStringList expectedNames{u"Other"_s};
    for (int i = 0; i < kModels; ++i)
        expectedNames.append(u"Model %1"_s.arg(i));

    std::map<QString, std::uint32_t> versions;
    for (int i = 0; i < kModels; ++i)
        versions[u"Model %1"_s.arg(i)] = 1;

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    std::uint64_t advanced = 0;
    while (kills < kKills && (kills < kMinimumKills || std::chrono::steady_clock::now() - start < kBudget)) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(kSaveLoop, {u"cycle"_s, path});
        ASSERT_TRUE(saver.waitForStarted(10000));
        // Killed only once it is saving, then at a random moment of its saves.
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << "the saver never started saving";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        saver.kill();  // SIGKILL
        ASSERT_TRUE(saver.waitForFinished(10000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the saver ended by itself: " << saver.exitCode();
        ++kills;

        const QByteArray bytes = bytesOf(path);
        ASSERT_TRUE(bytes.startsWith(kPreamble)) << "after kill " << kills << ":\n" << bytes.toStdString();
        const Loaded now = load(path);
        ASSERT_TRUE(now.ok);
        ASSERT_TRUE(now.messages.isEmpty());
        ASSERT_EQ(now.names, expectedNames) << "after kill " << kills << ":\n" << bytes.toStdString();
        for (auto& [name, version] : versions) {
            QString why;
            const std::optional<std::uint32_t> v = stress::versionOf(now.models.at(name), &why);
            ASSERT_TRUE(v.has_value()) << "torn model after kill " << kills << ": " << why.toStdString()
                                       << "\n" << bytes.toStdString();
            ASSERT_GE(*v, version) << name.toStdString() << " went back after kill " << kills;
            advanced += *v - version;
            version = *v;
        }
        EXPECT_EQ(ini::IniDocument::fromBytes(bytes).value(u"Other"_s, u"key"_s), u"a value that stays"_s);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const QStringList stray = strayFiles(dir.path());
    std::printf("%d kills in %.1f s; %llu saves completed between them; %lld unfinished new files left\n",
                kills, seconds, static_cast<unsigned long long>(advanced), static_cast<long long>(stray.size()));
    EXPECT_GE(kills, kMinimumKills);
    EXPECT_GE(advanced, static_cast<std::uint64_t>(kills)) << "too few saves ran to test anything";
    // A killed save may leave its unfinished new file (".cashdrawer.ini.XXXXXX")
    // behind; the next save removes it, so at most the last kill's is left.
    // Nothing else may appear.
    EXPECT_LE(stray.size(), 1) << stray.join(u' ').toStdString();
    for (const QString& name : stray)
        EXPECT_TRUE(name.startsWith(u".cashdrawer.ini."_s)) << name.toStdString();
    QProcess last;
    QString output;
    ASSERT_TRUE(runToEnd(last, {u"cycle"_s, path, u"1"_s}, &output)) << output.toStdString();
    EXPECT_EQ(strayFiles(dir.path()), QStringList{});
}

TEST(ConcurrentSaves, TwoProcessesSavingDifferentModelsLoseNeither)
{
    constexpr int kEach = 40;
    constexpr int kRounds = 3;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"cashdrawer.ini"_s);
    ASSERT_TRUE(writeFile(path, kPreamble));

    QProcess a;
    QProcess b;
    for (auto [p, prefix] : {std::pair{&a, u"Alpha"_s}, std::pair{&b, u"Beta"_s}}) {
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(kSaveLoop, {u"add"_s, path, prefix, QString::number(kEach), QString::number(kRounds)});
    }
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    const Loaded now = load(path);
    ASSERT_TRUE(now.ok);
    EXPECT_EQ(now.names.size(), 1 + 2 * kEach);
    for (const QString& prefix : {u"Alpha"_s, u"Beta"_s}) {
        for (int i = 0; i < kEach; ++i) {
            const QString name = u"%1 %2"_s.arg(prefix).arg(i);
            ASSERT_EQ(now.models.count(name), 1u) << name.toStdString() << " was lost";
            QString why;
            EXPECT_EQ(stress::versionOf(now.models.at(name), &why), std::optional<std::uint32_t>(kRounds))
                << why.toStdString();
        }
    }
    EXPECT_TRUE(bytesOf(path).startsWith(kPreamble));
    EXPECT_EQ(strayFiles(dir.path()), QStringList{});
}

} // namespace
