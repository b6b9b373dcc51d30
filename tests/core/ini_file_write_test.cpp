// Writing files: atomic replace that keeps permissions and links, clear
// failure messages, and no lost writes when several writers share a file.

#include "LockingProcess.h"
#include "ini_test_support.h"
#include "settings/ini/FileLock.h"
#include "settings/ini/IniFile.h"
#include "settings/ini/LockHolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <chrono>
#include <optional>
#include <vector>

using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

// With followLinks false the call is lstat, so a symbolic link is described itself instead of the
// file it leads to. A failed call is a non-fatal EXPECT, after which the zeroed struct is returned
// and the caller's own checks run on zeros.
struct stat statOf(const QString& path, bool followLinks = true)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st), 0)
        << path.toStdString();
    return st;
}

// Nothing but the expected files: no temporary file left behind.
QStringList filesIn(const QString& folder)
{
    // Hidden and System widen the listing to dot files, FIFOs and dangling links, so a leftover
    // under such a name shows too. Folders are left out, and sorting by name makes two listings
    // comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(IniFileWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, "[A]\nk=1\n");
    // Under the common umask 022 a plain create gives 0644, so 0640 shows that the mode was
    // carried over from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const ino_t before = statOf(path).st_ino;

    ASSERT_TRUE(writeIniValue(path, u"A"_s, u"k"_s, u"2"_s));
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before); // a new file renamed over the old one
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\nk=2\n"));
    EXPECT_EQ(filesIn(scratch.folder()), QStringList{u"cashdrawer.ini"_s});
}

TEST(IniFileWrite, NewFileGetsTheModeOfAPlainCreate)
{
    IniScratch scratch;
    const QString path = scratch.path("new.ini");
    // The umask belongs to the whole process, so it is put back straight after the write and
    // before the ASSERT, which would leave the test early on failure.
    const mode_t saved = ::umask(027);
    const bool written = writeIniValue(path, u"A"_s, u"k"_s, u"v"_s);
    ::umask(saved);
    ASSERT_TRUE(written);
    // A plain create asks for 0666, and 0666 with the bits of 027 cleared is 0640. A temporary
    // file left at a private 0600 would fail here.
    EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\nk=v\n"));
}

TEST(IniFileWrite, WritesThroughASymbolicLink)
{
    IniScratch scratch;
    ASSERT_TRUE(QDir(scratch.folder()).mkdir(u"real"_s));
    const QString target = scratch.path("real/cashdrawer.ini");
    const QString link = scratch.path("cashdrawer.ini");
    putFileBytes(target, "[A]\nk=1\n");
    // The link text is relative, so it is resolved from the folder the link is in, not from the
    // working directory.
    ASSERT_EQ(::symlink("real/cashdrawer.ini", QFile::encodeName(link).constData()), 0);

    ASSERT_TRUE(writeIniValue(link, u"A"_s, u"k"_s, u"2"_s));
    // Asked with lstat, because a rename onto the link's own name would leave a regular file here
    // while a read through the path still gave the new value.
    EXPECT_TRUE(S_ISLNK(statOf(link, false).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(link), target);
    EXPECT_EQ(fileBytes(target), QByteArray("[A]\nk=2\n"));
    // Looks in the target's folder, where a temporary file made beside the real file would be
    // left.
    EXPECT_EQ(filesIn(scratch.path("real")), QStringList{u"cashdrawer.ini"_s});
}

TEST(IniFileWrite, DanglingLinkCreatesItsTarget)
{
    IniScratch scratch;
    const QString link = scratch.path("cashdrawer.ini");
    // Nothing named created.ini exists yet, so the write has to work out the target's name from
    // the link and not from an existing file.
    ASSERT_EQ(::symlink("created.ini", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(writeIniValue(link, u"A"_s, u"k"_s, u"v"_s));
    EXPECT_TRUE(S_ISLNK(statOf(link, false).st_mode));
    EXPECT_EQ(fileBytes(scratch.path("created.ini")), QByteArray("[A]\nk=v\n"));
}

// One way for a write to fail. The reason is the whole text expected after "Cannot write <path>:
// ". The lambdas capture nothing, as they must to convert to a plain function pointer, so they
// work only on the scratch handed in.
struct FailureCase {
    const char* name;
    void (*prepare)(const IniScratch& scratch); // makes the path unwritable
    const char* relativePath;
    const char* reason;
    bool needsNonRoot; // root may write where permission bits forbid it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniFileWriteFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(IniFileWriteFailureTest, ReportsFalseNamingTheFileAndReason)
{
    const FailureCase c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root ignores permission bits";
    IniScratch scratch;
    c.prepare(scratch);
    const QString path = scratch.path(c.relativePath);
    // Taken after prepare, so that files it made itself, such as the FIFO, are in both listings
    // and only what the write adds or removes makes a difference.
    const QStringList filesBefore = filesIn(scratch.folder());

    QString error;
    EXPECT_FALSE(writeIniValue(path, u"A"_s, u"k"_s, u"v"_s, &error));
    // %1 in a reason stands for the scratch folder's absolute path.
    QString reason = QString::fromUtf8(c.reason);
    // QString::arg logs a warning when the text has no place marker, and most reasons have none.
    if (reason.contains(u"%1"_s))
        reason = reason.arg(scratch.folder());
    // The match is exact. For the first row it reads "Cannot write
    // <folder>/missing/cashdrawer.ini: the folder <folder>/missing does not exist".
    EXPECT_EQ(error, u"Cannot write "_s + path + u": "_s + reason);
    // A folder at mode 0500 can still be listed. The checks are EXPECTs, so the chmod after them
    // is reached even when one fails.
    EXPECT_EQ(filesIn(scratch.folder()), filesBefore);
    ::chmod(QFile::encodeName(scratch.folder()).constData(), 0700); // let the scratch go
}

INSTANTIATE_TEST_SUITE_P(IniFailures, IniFileWriteFailureTest, ::testing::Values(
    FailureCase{"missing folder", [](const IniScratch&) {}, "missing/cashdrawer.ini",
                "the folder %1/missing does not exist", false},
    FailureCase{"path is a folder",
                [](const IniScratch& s) { QDir(s.folder()).mkdir(u"cashdrawer.ini"_s); },
                "cashdrawer.ini", "Is a directory", false},
    FailureCase{"folder is a file",
                [](const IniScratch& s) { putFileBytes(s.path("plain"), "x"); },
                "plain/cashdrawer.ini", "Not a directory", false},
    FailureCase{"path is a FIFO",
                [](const IniScratch& s) { ::mkfifo(QFile::encodeName(s.path("fifo.ini")).constData(), 0600); },
                "fifo.ini", "not a regular file", false},
    FailureCase{"read-only file",
                [](const IniScratch& s) {
                    // The folder stays writable here, and a rename needs write permission on the
                    // folder only. The refusal therefore has to come from looking at the file's
                    // own permissions.
                    putFileBytes(s.path("ro.ini"), "[A]\nk=1\n");
                    ::chmod(QFile::encodeName(s.path("ro.ini")).constData(), 0444);
                },
                "ro.ini", "the file refused: Permission denied", true},
    FailureCase{"read-only folder",
                [](const IniScratch& s) { ::chmod(QFile::encodeName(s.folder()).constData(), 0500); },
                "cashdrawer.ini", "the folder %1 refused: Permission denied", true}));

// Writers that each set their own keys, all into one file. Without the lock
// around read-modify-write, one writer's replace would drop another's keys.
void writeKeys(const QString& path, int writer, int count)
{
    // Taking i % 3 makes all writers edit the same three sections. Writer 2 at i = 4 sets w2k4=4
    // in "Section 1".
    for (int i = 0; i < count; ++i) {
        const QString key = u"w%1k%2"_s.arg(writer).arg(i);
        QString error;
        // ADD_FAILURE does not stop the loop, so one refused write is reported and the remaining
        // keys are still tried.
        if (!writeIniValue(path, u"Section %1"_s.arg(i % 3), key, QString::number(i), &error))
            ADD_FAILURE() << error.toStdString();
    }
}

// Rebuilds section, key and value by the same formulas as writeKeys and the forked children, so a
// change to one must be made in all three.
void expectAllKeys(const QString& path, int writers, int count)
{
    const auto doc = readIniFile(path);
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(doc->value(u"Section %1"_s.arg(i % 3), u"w%1k%2"_s.arg(w).arg(i)),
                      QString::number(i))
                << "writer " << w << " key " << i;
        }
    }
    // Holds only for a count of at least 3, since i % 3 must have reached 0, 1 and 2.
    EXPECT_EQ(doc->sectionNames().size(), 3);
}

// Six writers with 40 keys each make 240 separate read-modify-write rounds on one file.
constexpr int kWriters = 6;
constexpr int kKeysEach = 40;

TEST(IniFileConcurrency, ThreadsLoseNoWrite)
{
    IniScratch scratch;
    const QString path = scratch.path("shared.ini"); // missing at first: the folder lock
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back(writeKeys, path, w, kKeysEach);
    // Every thread is joined before the file is read, so the check sees the final state.
    for (std::thread& t : threads)
        t.join();
    expectAllKeys(path, kWriters, kKeysEach);
    EXPECT_EQ(filesIn(scratch.folder()), QStringList{u"shared.ini"_s});
}

TEST(IniFileConcurrency, ProcessesLoseNoWrite)
{
    IniScratch scratch;
    const QString path = scratch.path("shared.ini");
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // A failure recorded in the child would stay in its own copy of memory, so the exit status
        // carries the result. Leaving by _exit runs no destructors, which keeps the child from
        // cleaning up the parent's scratch folder or going on to other tests.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kKeysEach && ok; ++i)
                ok = writeIniValue(path, u"Section %1"_s.arg(i % 3), u"w%1k%2"_s.arg(w).arg(i),
                                   QString::number(i));
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal
        // fails on the first half.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    expectAllKeys(path, kWriters, kKeysEach);
    EXPECT_EQ(filesIn(scratch.folder()), QStringList{u"shared.ini"_s});
}

TEST(IniFileLock, AFileLockedElsewhereIsRefusedWithinTheBoundNamingTheHolder)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, "[A]\nk=1\n");
    const ShortLockPatience patience(std::chrono::milliseconds{300});
    LockingProcess holder(path);
    // The lock must be known to be held before the clock starts, or the write could get in first
    // and succeed.
    ASSERT_TRUE(holder.locked());

    QString error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(writeIniValue(path, u"A"_s, u"k"_s, u"2"_s, &error));
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the write kept trying for its full patience and did not give up
    // at the first refusal.
    EXPECT_GE(took, std::chrono::milliseconds{300});
    EXPECT_LT(took, std::chrono::seconds{10});  // the bound, with room for a loaded machine
    EXPECT_EQ(error, u"Cannot write %1: the settings file is locked by another program (PID %2)"_s.arg(
                         QFileInfo(path).absoluteFilePath())
                         .arg(holder.pid()));
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\nk=1\n"));  // nothing written
    EXPECT_EQ(filesIn(scratch.folder()), QStringList{u"cashdrawer.ini"_s});
}

TEST(IniFileLock, ALockHeldByAnotherThreadOfThisProcessIsRefusedWithoutAPid)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, "[A]\nk=1\n");
    const ShortLockPatience patience(std::chrono::milliseconds{200});
    // flock() belongs to the open file: another open of the same file, as
    // another thread's save would make, conflicts with it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QString error;
    // The lambda writes to error by reference. Joining before error is read, and before the
    // descriptor is closed, keeps the lock held for the whole attempt.
    std::thread saver([&] { EXPECT_FALSE(writeIniValue(path, u"A"_s, u"k"_s, u"2"_s, &error)); });
    saver.join();
    ::close(fd);
    // The text ends without "(PID ...)", because the holder is this very process.
    EXPECT_TRUE(error.endsWith(u": the settings file is locked by another program"_s)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\nk=1\n"));
}

TEST(IniFileLock, ALockLetGoWithinTheBoundIsWaitedFor)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, "[A]\nk=1\n");
    // 20 seconds against a release after about 150 ms leaves room for a slow machine.
    const ShortLockPatience patience(std::chrono::seconds{20});
    LockingProcess holder(path);
    ASSERT_TRUE(holder.locked());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds{150});
        holder.letGo();
    });
    QString error;
    // An ASSERT here could return before the join, and destroying a thread that is still joinable
    // ends the whole program.
    EXPECT_TRUE(writeIniValue(path, u"A"_s, u"k"_s, u"2"_s, &error)) << error.toStdString();
    releaser.join();
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\nk=2\n"));
}

TEST(IniFileLock, TheHolderIsReadFromTheKernelsLockList)
{
    struct stat st {};
    // The lock list gives the device as hexadecimal major:minor and the inode in decimal, so this
    // struct matches "103:02:1234567".
    st.st_dev = makedev(0x103, 0x2);
    st.st_ino = 1234567;
    const struct Case {
        const char* locks;
        std::optional<pid_t> holder;
    } cases[] = {
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n", 4242},
        // A waiter ("->") is not the holder; another file's lock is not ours.
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 77 103:02:1234567 0 EOF\n",
         4242},
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:7654321 0 EOF\n", std::nullopt},
        {"1: POSIX  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n", std::nullopt},
        // This process's own lock (another thread's save) names nobody.
        {"1: FLOCK  ADVISORY  WRITE 99 103:02:1234567 0 EOF\n", std::nullopt},
        {"", std::nullopt},
    };
    // The 99 is passed as this process's own PID, so the row held by 99 gives no holder while 4242
    // is reported.
    for (const Case& c : cases)
        EXPECT_EQ(flockHolderIn(c.locks, st, 99), c.holder) << c.locks;
}

} // namespace
