// What the user is told when the model list is empty or a save is refused:
// the list's words for no file, no models and an unreadable file; the first
// model added to an empty list becoming the selection; save errors naming the
// file by its absolute path and whether the folder or the file refused.

#include "core/KestruneCore.h"
#include "model/PropertyFields.h"
#include "FakeOutside.h"
#include "ShowingCore.h"
#include "TempSettings.h"
#include "WithoutFileOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

using Session = CoreSession;

// Stands in for the property dialog: the callback fills the record through StoreFields and returns
// true to accept it. It captures the name by value because it runs after typed() has returned.
KestruneCore::EditModel typed(const QString& name)
{
    return [name](DrawerModel& record) {
        PropertyFields f;
        f.name = name;
        f[u"openaddr"] = u"378"_qs;
        f[u"open1"] = u"1"_qs;
        f[u"sleep"] = u"150"_qs;
        StoreFields(record, f);
        return true;
    };
}

// One state of the settings path and the text the list must then show. A new state needs only a
// new row in the table below.
struct EmptyCase {
    const char* name;
    // Makes the settings path in folder dir; returns it.
    QString (*prepare)(const QString& dir);
    const char* text;  // %1: the folder's absolute path
    // For cases that rely on permission bits. Root reads a file whatever its mode, so without this
    // the "no read permission" case would load normally.
    bool dropFileOverride = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures. It
// must stay in the same namespace as EmptyCase; otherwise the parameter is printed as raw bytes.
void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses EXPECT_TRUE because ASSERT_TRUE would need a function returning void. The QFile closes as
// it goes out of scope, so the bytes are on disk before a caller changes the mode or loads the
// file.
QString fileWith(const QString& dir, const QByteArray& bytes)
{
    const QString path = dir + u"/cashdrawer.ini"_qs;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

class EmptyListTest : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyListTest, TheListSaysWhyItIsEmpty)
{
    const EmptyCase& c = GetParam();
    // The name cashdrawer.ini must still be free in this folder: the mkdir and mkfifo cases create
    // it themselves.
    TempSettings folder(QByteArray(), false);
    const QString path = c.prepare(folder.dir());
    Session s;
    {
        // Optional, so that the override is given up just for the case that asks for it, and the
        // block confines it to the load.
        std::optional<WithoutFileOverride> asUser;
        if (c.dropFileOverride) {
            asUser.emplace();
            // Passes when the override was dropped or the process is not root. Root with the
            // override still in place would read the file, and the expected "Permission denied"
            // could not appear.
            ASSERT_TRUE(asUser->ok() || ::geteuid() != 0);
        }
        // A missing or unreadable file still counts as a successful load with no models; the
        // reason appears in emptyListText(). Contrast the failed port start below, where
        // loadModels returns false.
        ASSERT_TRUE(s.core.loadModels(path));
    }
    EXPECT_EQ(s.list.count(), 0);
    const QString folderPath = QFileInfo(folder.dir()).absoluteFilePath();
    // replace, not arg: most texts have no %1 for the folder.
    EXPECT_EQ(s.core.emptyListText(), QString::fromUtf8(c.text).replace(u"%1"_qs, folderPath));
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

// The lambdas capture nothing, so they convert to the plain function pointer in prepare. Tests are
// named case0, case1 and so on because GoogleTest does not accept the spaces in the descriptive
// names.
INSTANTIATE_TEST_SUITE_P(States, EmptyListTest, ::testing::Values(
    EmptyCase{"no file", [](const QString& dir) { return dir + u"/cashdrawer.ini"_qs; },
              "no cashdrawer.ini in %1"},
    EmptyCase{"empty file", [](const QString& dir) { return fileWith(dir, ""); },
              "cashdrawer.ini holds no models"},
    EmptyCase{"comments and keys but no section",
              [](const QString& dir) { return fileWith(dir, "; drawers\nsleep=100\n"); },
              "cashdrawer.ini holds no models"},
    EmptyCase{"a folder in its place",
              [](const QString& dir) {
                  QDir(dir).mkdir(u"cashdrawer.ini"_qs);
                  return dir + u"/cashdrawer.ini"_qs;
              },
              "cashdrawer.ini could not be read: Is a directory"},
    EmptyCase{"no read permission",
              [](const QString& dir) {
                  // Mode 0200 leaves the owner write permission but no read permission, so it is
                  // the load itself that is refused.
                  const QString path = fileWith(dir, "[A]\nopenaddr=48F\n");
                  ::chmod(QFile::encodeName(path).constData(), 0200);
                  return path;
              },
              "cashdrawer.ini could not be read: Permission denied", true},
    EmptyCase{"a FIFO in its place",
              [](const QString& dir) {
                  // A blocking open of a FIFO for reading waits for a writer, and none ever comes
                  // here, so a load that simply opened the path would hang the test.
                  const QString path = dir + u"/cashdrawer.ini"_qs;
                  ::mkfifo(QFile::encodeName(path).constData(), 0600);
                  return path;
              },
              "cashdrawer.ini could not be read: not a regular file"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(EmptyList, AfterFailedPortAccessItSaysNothingWasLoaded)
{
    // The file does hold a model, so the text checked below can come only from the failed port
    // start.
    TempSettings file("[A]\n");
    Session s;
    // Has to be set before loadModels, which is the call that starts port access.
    s.bus.failStartWith(PortStartFailure::NoPrivilege);
    EXPECT_FALSE(s.core.loadModels(file.path()));
    EXPECT_EQ(s.core.emptyListText(), u"no models loaded: IO initialize fail"_qs);
}

TEST(EmptyList, SaysNothingOnceAModelIsThere)
{
    TempSettings file("");
    Session s;
    ASSERT_TRUE(s.core.loadModels(file.path()));
    // Shows that the text was there before the add, so that its absence afterwards means
    // something.
    ASSERT_FALSE(s.core.emptyListText().isEmpty());
    ASSERT_TRUE(s.core.addModel(typed(u"First"_qs)));
    EXPECT_TRUE(s.core.emptyListText().isEmpty());
}

TEST(AddModel, TheFirstModelOfAnEmptyListBecomesTheSelection)
{
    // Runs with working and with failed port access; each pass gets a new file and Session, so
    // neither records nor selection carry over.
    for (const bool portsFailed : {false, true}) {
        TempSettings file("");
        Session s;
        if (portsFailed)
            s.bus.failStartWith(PortStartFailure::NoPrivilege);
        // The result is not checked because it differs between the passes: a failed port start
        // makes it false, yet adding a model must still work.
        s.core.loadModels(file.path());
        ASSERT_TRUE(s.core.addModel(typed(u"First"_qs)));
        EXPECT_EQ(s.list.selectedText(), std::optional<QString>(u"First"_qs));
        ASSERT_NE(s.core.currentModel(), nullptr);
        EXPECT_EQ(s.core.currentModel()->name, u"First"_qs);
        // OPEN works on it straight away.
        EXPECT_TRUE(s.core.commands().OnOpenDrawer1().ok());
        // Counts everything on this Session's bus: the load, the add and one OPEN together leave
        // two records, in both passes.
        EXPECT_EQ(s.bus.records().size(), 2u) << "ports failed: " << portsFailed;

        // A second one leaves the selection where the user put it.
        ASSERT_TRUE(s.core.addModel(typed(u"Another"_qs)));
        EXPECT_EQ(s.list.selectedText(), std::optional<QString>(u"First"_qs));
    }
}

struct SaveErrorCase {
    const char* name;
    // Makes the save fail; returns the settings path (relative to dir or not).
    QString (*prepare)(const QString& dir);
    const char* detail;  // %1: the folder's absolute path
};

void PrintTo(const SaveErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveErrorTest : public ::testing::TestWithParam<SaveErrorCase> {};

TEST_P(SaveErrorTest, NamesTheAbsolutePathAndWhatRefused)
{
    const SaveErrorCase& c = GetParam();
    TempSettings folder(QByteArray(), false);
    const QString folderPath = QFileInfo(folder.dir()).absoluteFilePath();
    // The current directory belongs to the whole process. It is moved so that the relative paths
    // of the cases resolve inside the temporary folder, and must be put back for later tests.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.dir()));
    const QString path = c.prepare(folder.dir());
    Session s;
    s.core.loadModels(path);
    bool saved = true;
    {
        // Needed around the save alone: as root, the write would succeed despite modes 0500 and
        // 0444.
        WithoutFileOverride asUser;
        ASSERT_TRUE(asUser.ok() || ::geteuid() != 0);
        saved = s.core.addModel(typed(u"New"_qs));
    }
    ::chmod(QFile::encodeName(folderPath).constData(), 0700);
    // The folder's mode and the current directory are restored before the checks, since a failing
    // ASSERT_EQ leaves the function at once.
    QDir::setCurrent(before);
    EXPECT_FALSE(saved);
    ASSERT_EQ(s.messages.details.size(), 1);
    // arg() fills every %1, so the folder may appear twice in one message, as in the first case.
    EXPECT_EQ(s.messages.details[0], QString::fromUtf8(c.detail).arg(folderPath));
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveErrorTest, ::testing::Values(
    SaveErrorCase{"folder not writable",
                  [](const QString& dir) {
                      ::chmod(QFile::encodeName(dir).constData(), 0500);
                      // Mode 0500 lets the folder be entered and listed but no file be created in
                      // it. The leading "./" must be gone from the path in the message.
                      return u"./cashdrawer.ini"_qs;
                  },
                  "Cannot write %1/cashdrawer.ini: the folder %1 refused: Permission denied"},
    SaveErrorCase{"file read-only",
                  [](const QString& dir) {
                      // The folder stays writable here, so a new file could be renamed over the
                      // old one; the save must respect the file's own read-only mode instead.
                      const QString path = fileWith(dir, "[A]\n");
                      ::chmod(QFile::encodeName(path).constData(), 0444);
                      return u"cashdrawer.ini"_qs;
                  },
                  "Cannot write %1/cashdrawer.ini: the file refused: Permission denied"},
    SaveErrorCase{"folder missing",
                  [](const QString&) { return u"./gone/cashdrawer.ini"_qs; },
                  "Cannot write %1/gone/cashdrawer.ini: the folder %1/gone does not exist"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
