// One name, one model: adds of one name, and renames to one name, from
// several threads at once, each with its own open of the settings file as
// separate programs have. The name is looked for under the file's lock, so
// every round exactly one of them changes the file and the others are
// refused, naming the model the file has; nothing is overwritten.

#include "core/ModelWrite.h"
#include "settings/CIni.h"
#include "settings/ModelSettings.h"
#include "DrawerFixtures.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// The race is repeated because a single round may happen to run its threads one after another and
// prove little.
constexpr int kRounds = 20;
// Used for the adds only; the rename test starts one thread for each entry in its case.
constexpr int kAtOnce = 4;

const QByteArray kShop = "[A]\nGPIO=0\nopenaddr=100\nopen1=1\nclose=0\nstatus=101\nstatusmask=10\nsleep=100\n"
                         "[B]\nGPIO=0\nopenaddr=200\nopen1=2\nclose=0\nstatus=201\nstatusmask=20\nsleep=200\n";

// Runs each of the jobs on a thread of its own, all let go at once.
template <typename Result>
std::vector<Result> atOnce(const std::vector<std::function<Result()>>& jobs)
{
    // Sized before any thread starts, so each thread writes an element of its own and the vector
    // never reallocates under them. Result must be default constructible, and not bool, whose
    // packed vector elements are not separate objects.
    std::vector<Result> results(jobs.size());
    // Counts the jobs only: the calling thread does not arrive, so the last worker to get there
    // lets all of them go.
    std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // The index is copied because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            results[i] = jobs[i]();
        });
    }
    for (std::thread& t : threads)
        t.join();
    return results;
}

QStringList sections(const QString& path)
{
    // A fresh CIni, not one that took part in the race, so the names come from what the file holds
    // afterwards.
    CIni ini;
    ini.SetFile(path);
    QStringList names;
    ini.ListSections(names);
    return names;
}

TEST(OneName, OfAddsOfOneNameAtOnceExactlyOneIsWrittenWhole)
{
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        TempSettings file(kShop);
        std::vector<std::function<CommandResult()>> adds;
        for (int i = 0; i < kAtOnce; ++i) {
            // Each add carries a sleep time of its own, 1000 to 1003, which later tells whose
            // model was written.
            DrawerModel m = tillModel(static_cast<std::uint32_t>(1000 + i));
            m.name = QStringLiteral("Same");
            // Path and model are copied into the job, and the ModelWrite is built on the job's own
            // thread, so the adds share nothing but the file.
            adds.push_back([path = file.path(), m] { return ModelWrite(path, m, ModelWrite::Kind::NewModel).run(); });
        }
        const std::vector<CommandResult> results = atOnce(adds);
        int winner = -1;
        for (int i = 0; i < kAtOnce; ++i) {
            const CommandResult& r = results[static_cast<std::size_t>(i)];
            if (r.status == CommandResult::Status::Done) {
                EXPECT_EQ(winner, -1) << "two adds of one name were both written";
                winner = i;
                continue;
            }
            EXPECT_EQ(r.status, CommandResult::Status::Refused) << r.message.toStdString() << r.detail.toStdString();
            EXPECT_EQ(r.message, QStringLiteral("The Model is existed!!"));
            EXPECT_EQ(r.detail, QStringLiteral("There is already a model named \"Same\": \"Same\" was not added."));
        }
        // Stops here without a winner, as the index -1 would make the last check look for a sleep
        // time of 999.
        ASSERT_NE(winner, -1);
        EXPECT_EQ(sections(file.path()), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Same")}));
        CIni ini;
        ini.SetFile(file.path());
        // If add 2 won, the section must hold 1002; another value would mean that a refused add
        // had left its data behind.
        EXPECT_EQ(readModel(ini, QStringLiteral("Same")).sleepMs, std::uint32_t(1000 + winner));
    }
}

TEST(OneName, ANameTheFileHasInAnyCaseIsTakenAndTheFileStays)
{
    // The section the file's own lookup would write into counts, beyond
    // A-Z too: a new model never lands in another's section.
    const QByteArray bytes = "[Zeta]\nsleep=1\n[\xc3\x84rger]\nsleep=2\n";
    struct Case {
        const char* name;
        CIni::SectionChange change;
        // The name as the file spells it, not as it was asked for; empty when the add goes
        // through.
        const char* taken;
    };
    // The second name differs from the file's only in the case of its first letter, which is
    // outside ASCII, and the third also has blanks around it. "Zeta2" shows that a name which
    // merely begins like a taken one is free.
    const Case cases[] = {
        {"ZETA", CIni::SectionChange::NameTaken, "Zeta"},
        {"\xc3\xa4rger", CIni::SectionChange::NameTaken, "\xc3\x84rger"},
        {"  zeta ", CIni::SectionChange::NameTaken, "Zeta"},
        {"Zeta2", CIni::SectionChange::Done, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, so the section added by one cannot affect another.
        TempSettings file(bytes);
        CIni ini;
        ini.SetFile(file.path());
        QString taken;
        EXPECT_EQ(ini.AddSection(QString::fromUtf8(c.name), {{QStringLiteral("sleep"), QStringLiteral("9")}}, &taken),
                  c.change);
        EXPECT_EQ(taken, QString::fromUtf8(c.taken));
        // A taken name is an ordinary answer and not a file error, so lastError stays empty either
        // way.
        EXPECT_TRUE(ini.lastError().isEmpty()) << ini.lastError().toStdString();
        if (c.change == CIni::SectionChange::NameTaken)
            EXPECT_EQ(file.bytes(), bytes);
        else
            EXPECT_EQ(file.bytes(), bytes + "[Zeta2]\nsleep=9\n");
    }
}

TEST(OneName, OfRenamesAtOnceExactlyOneIsDone)
{
    using Change = CIni::SectionChange;
    struct Case {
        const char* name;
        // Each thread renames from[i] to to[i].
        std::vector<const char*> from;
        // Must be as long as from, since both are read with the same index.
        std::vector<const char*> to;
        Change refused;  // what the others find
    };
    // In the first case the loser's own section is still there, but the target name is gone. In
    // the second the winner takes A away, so the other three no longer find their source; their
    // targets all differ and cannot clash.
    const Case cases[] = {
        {"two models to one name", {"A", "B"}, {"Same", "Same"}, Change::NameTaken},
        {"one model to two names", {"A", "A", "A", "A"}, {"X", "Y", "Z", "W"}, Change::NoSuchSection},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(::testing::Message() << c.name << ", round " << round);
            TempSettings file(kShop);
            std::vector<std::function<std::pair<Change, QString>()>> renames;
            for (std::size_t i = 0; i < c.from.size(); ++i) {
                renames.push_back([path = file.path(), from = QString::fromLatin1(c.from[i]),
                                   to = QString::fromLatin1(c.to[i])] {
                    // Opened inside the job, so each thread has a CIni of its own and only the
                    // file's lock stands between them.
                    CIni ini;
                    ini.SetFile(path);
                    QString taken;
                    const Change change = ini.RenameSection(from, to, &taken);
                    return std::pair{change, taken};
                });
            }
            const auto results = atOnce(renames);
            int done = 0;
            std::size_t winner = 0;
            for (std::size_t i = 0; i < results.size(); ++i) {
                if (results[i].first == Change::Done) {
                    ++done;
                    winner = i;
                    continue;
                }
                EXPECT_EQ(results[i].first, c.refused);
                if (c.refused == Change::NameTaken) {
                    EXPECT_EQ(results[i].second, QStringLiteral("Same"));
                }
            }
            // Both no winner and two winners end the test here, because the checks below rely on
            // the winner's index.
            ASSERT_EQ(done, 1);
            const QStringList names = sections(file.path());
            if (c.refused == Change::NameTaken) {
                // The other model keeps its name.
                const QString kept = QString::fromLatin1(c.from[winner]) == u"A" ? QStringLiteral("B") : QStringLiteral("A");
                EXPECT_EQ(names.size(), 2);
                EXPECT_TRUE(names.contains(kept));
                EXPECT_TRUE(names.contains(QStringLiteral("Same")));
            } else {
                // The renamed section keeps its place before B: if the third thread won, the list
                // is Z, B.
                EXPECT_EQ(names, (QStringList{QString::fromLatin1(c.to[winner]), QStringLiteral("B")}));
            }
        }
    }
}

} // namespace
