// Removing and renaming a model: the file loses (or renames) exactly one
// section, the Windows way, and keeps every other byte; the table, the list
// and the selection follow; refusals change nothing.

#include "ShowingCore.h"
#include "WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Removes and renames models in a small settings file and compares the complete file afterwards,
// along with the list, the table and the selected model. Session loads the text as it is built, so
// a test can call removeModel or renameModel straight away. The refusal cases run the same two
// commands and expect the file, list and selection as they were before.
struct Session : FileCoreSession {
    explicit Session(const QByteArray& ini) : FileCoreSession(ini) { load(); }
};

// CRLF, comments, blank lines, a header with text after "]", a key line with
// blanks, and a last line without a line break.
const QByteArray kShop =
    "; drawers of the shop\r\n"
    "\r\n"
    "[Zeta]\r\n"
    "openaddr=100\r\n"
    "; the back counter\r\n"
    "status=101\r\n"
    "\r\n"
    "  [Alpha]   ; front\r\n"
    "openaddr = 200   \r\n"
    "sleep=50\r\n"
    "\r\n"
    "; printers\r\n"
    "[Mid]\r\n"
    "openaddr=300";

struct RemoveCase {
    const char* name;
    // The complete file expected after the removal, so a single lost blank or line break fails the
    // case.
    QByteArray after;
};

class RemoveModel : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveModel, TheSectionAndItsLinesGoEveryOtherByteStays)
{
    const RemoveCase& c = GetParam();
    Session s(kShop);
    const CommandResult r = s.core.removeModel(QString::fromLatin1(c.name));
    ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(s.file.bytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Sections, RemoveModel, ::testing::Values(
    // The header and every line up to the next header, the comment that
    // stands before the next section included (Windows keeps comments with
    // the section they follow).
    RemoveCase{"Zeta",
               "; drawers of the shop\r\n"
               "\r\n"
               "  [Alpha]   ; front\r\n"
               "openaddr = 200   \r\n"
               "sleep=50\r\n"
               "\r\n"
               "; printers\r\n"
               "[Mid]\r\n"
               "openaddr=300"},
    RemoveCase{"alpha",  // any case
               "; drawers of the shop\r\n"
               "\r\n"
               "[Zeta]\r\n"
               "openaddr=100\r\n"
               "; the back counter\r\n"
               "status=101\r\n"
               "\r\n"
               "[Mid]\r\n"
               "openaddr=300"},
    RemoveCase{"Mid",  // the last section, without a final line break
               "; drawers of the shop\r\n"
               "\r\n"
               "[Zeta]\r\n"
               "openaddr=100\r\n"
               "; the back counter\r\n"
               "status=101\r\n"
               "\r\n"
               "  [Alpha]   ; front\r\n"
               "openaddr = 200   \r\n"
               "sleep=50\r\n"
               "\r\n"
               "; printers\r\n"}));

// Names match in any case, so [A] and [a] are the same name. One call takes the first section
// alone and leaves the second with its own keys.
TEST(RemoveModel, OnlyTheFirstOfTwoSectionsOfOneNameGoes)
{
    Session s("[A]\nopenaddr=1\n[B]\nopenaddr=2\n[a]\nopenaddr=3\n");
    ASSERT_TRUE(s.core.removeModel(QStringLiteral("A")).ok());
    EXPECT_EQ(s.file.bytes(), QByteArray("[B]\nopenaddr=2\n[a]\nopenaddr=3\n"));
}

TEST(RemoveModel, TableListAndSelectionFollow)
{
    Session s(kShop);
    // The list is sorted, so Alpha is selected after the load although Zeta comes first in the
    // file.
    ASSERT_EQ(s.list.selectedText(), QStringLiteral("Alpha"));
    const CommandResult r = s.core.removeModel(QStringLiteral("Alpha"));
    EXPECT_EQ(r.message, QStringLiteral("The model \"Alpha\" was removed."));
    EXPECT_EQ(s.list.items(), (QStringList{QStringLiteral("Mid"), QStringLiteral("Zeta")}));
    // The table keeps the order of the file, unlike the list, and closes the gap that Alpha
    // leaves.
    EXPECT_EQ(s.core.table().names(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Mid")}));
    // The selection moves to the first model, which the commands now use.
    EXPECT_EQ(s.list.selectedText(), QStringLiteral("Mid"));
    ASSERT_NE(s.core.currentModel(), nullptr);
    EXPECT_EQ(s.core.currentModel()->name, QStringLiteral("Mid"));
    EXPECT_EQ(s.core.currentModel()->openAddr, 0x300);

    // Removing another keeps the selection where it is.
    ASSERT_TRUE(s.core.removeModel(QStringLiteral("Zeta")).ok());
    EXPECT_EQ(s.list.selectedText(), QStringLiteral("Mid"));
    // Zeta stood before Mid in the table, so Mid moves from slot 1 to slot 0. The address shows
    // that the current model moved along with it and does not point at the old slot.
    EXPECT_EQ(s.core.currentModel()->openAddr, 0x300);

    // The last one: an empty list, the pointer on the spare slot.
    ASSERT_TRUE(s.core.removeModel(QStringLiteral("Mid")).ok());
    EXPECT_EQ(s.list.count(), 0);
    EXPECT_EQ(s.list.selectedText(), std::nullopt);
    EXPECT_EQ(s.core.currentModel(), s.core.table().slot(0));
    // The lines before the first header belong to no section, so they outlast the last model.
    EXPECT_EQ(s.file.bytes(), QByteArray("; drawers of the shop\r\n\r\n"));
}

TEST(RenameModel, OnlyTheNameInTheHeaderChanges)
{
    Session s(kShop);
    // The old name is found in any case and the blanks around the new one are cut. The message
    // gives the name as the file had it, Alpha, not as it was asked for.
    const CommandResult r = s.core.renameModel(QStringLiteral("alpha"), QStringLiteral(" Front desk "));
    ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("The model \"Alpha\" was renamed to \"Front desk\"."));
    QByteArray expected = kShop;
    // The indent and the text after the bracket are part of the replacement, to show that both
    // stay.
    expected.replace("  [Alpha]   ; front", "  [Front desk]   ; front");
    EXPECT_EQ(s.file.bytes(), expected);
    EXPECT_EQ(s.list.items(), (QStringList{QStringLiteral("Front desk"), QStringLiteral("Mid"), QStringLiteral("Zeta")}));
    EXPECT_EQ(s.list.selectedText(), QStringLiteral("Front desk"));
    EXPECT_EQ(s.core.currentModel()->name, QStringLiteral("Front desk"));
    EXPECT_EQ(s.core.currentModel()->openAddr, 0x200);
    // The renamed model keeps its place in the table, between Zeta and Mid, while the list sorts
    // it anew.
    EXPECT_EQ(s.core.table().names()[1], QStringLiteral("Front desk"));
}

// The two names are equal when case is ignored, so the check for a name already taken has to leave
// out the model being renamed.
TEST(RenameModel, AChangeOfCaseOfTheModelItselfIsAllowed)
{
    Session s("[generic]\nopenaddr=48F\n");
    ASSERT_TRUE(s.core.renameModel(QStringLiteral("generic"), QStringLiteral("Generic")).ok());
    EXPECT_EQ(s.file.bytes(), QByteArray("[Generic]\nopenaddr=48F\n"));
}

// An unclosed header still counts as a section named Old, and the rename must not add the bracket.
TEST(RenameModel, AHeaderWithoutClosingBracketKeepsItsForm)
{
    Session s("[Old\nopenaddr=48F\n");
    ASSERT_TRUE(s.core.renameModel(QStringLiteral("Old"), QStringLiteral("New")).ok());
    EXPECT_EQ(s.file.bytes(), QByteArray("[New\nopenaddr=48F\n"));
}

struct Refusal {
    const char* what;
    const char* command;  // "remove" or "rename"
    const char* name;
    // Not used by remove, whose case leaves it empty.
    const char* newName;
    CommandResult::Status status;
    const char* message;  // %1: the file's path
};

class RemoveRenameRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(RemoveRenameRefusals, NothingChanges)
{
    const Refusal& c = GetParam();
    Session s(kShop);
    const QStringList items = s.list.items();
    const CommandResult r = QByteArray(c.command) == "remove"
                                ? s.core.removeModel(QString::fromUtf8(c.name))
                                : s.core.renameModel(QString::fromUtf8(c.name), QString::fromUtf8(c.newName));
    EXPECT_EQ(r.status, c.status) << c.what;
    QString message = QString::fromUtf8(c.message);
    // The file lies in a temporary place, so its path is known just at run time and is put into
    // the expected text here.
    message.replace(u"%1"_qs, s.file.path());
    EXPECT_EQ(r.message, message) << c.what;
    EXPECT_EQ(s.file.bytes(), kShop) << c.what;
    EXPECT_EQ(s.list.items(), items) << c.what;
    EXPECT_EQ(s.list.selectedText(), QStringLiteral("Alpha")) << c.what;
}

// Most of these are turned down as Refused, but a]b ends as Failed: the bracket inside the name
// would close the header early, and [a]b] would read as a section named a.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveRenameRefusals, ::testing::Values(
    Refusal{"remove unknown", "remove", "Omega", "", CommandResult::Status::Refused,
            "No model named \"Omega\" in %1."},
    Refusal{"rename unknown", "rename", "Omega", "X", CommandResult::Status::Refused,
            "No model named \"Omega\" in %1."},
    Refusal{"rename onto another in another case", "rename", "Alpha", "ZETA", CommandResult::Status::Refused,
            "There is already a model named \"Zeta\": \"Alpha\" was not renamed."},
    Refusal{"rename to blanks", "rename", "Alpha", "  ", CommandResult::Status::Refused,
            "Plese enter model name!!"},
    Refusal{"rename to a name that cannot be a section", "rename", "Alpha", "a]b",
            CommandResult::Status::Failed, "The model \"Alpha\" could not be renamed."}));

TEST(RemoveModel, AFileThatCannotBeWrittenChangesNothing)
{
    Session s(kShop);
    // A process that may override file permissions would write in spite of the mode set below, and
    // the removal would succeed. The test goes on only if that right is really gone.
    const WithoutFileOverride asAnyUser;
    ASSERT_TRUE(asAnyUser.ok());
    // Write permission is taken from the directory, not from the file, and that alone must make
    // the save fail. It is given back right after the call, before the checks, so the directory is
    // usable again when the session ends.
    ASSERT_EQ(::chmod(QFile::encodeName(s.file.dir()).constData(), 0500), 0);
    const CommandResult r = s.core.removeModel(QStringLiteral("Zeta"));
    ::chmod(QFile::encodeName(s.file.dir()).constData(), 0700);
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_FALSE(r.detail.isEmpty());
    EXPECT_EQ(s.file.bytes(), kShop);
    // The model must still be in the list: a failed write may not leave the list ahead of the
    // file.
    EXPECT_EQ(s.list.count(), 3);
}

} // namespace
