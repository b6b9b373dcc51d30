// Add Model and Setting through the core, checked down to the file bytes.

#include "core/KestruneCore.h"
#include "ShowingCore.h"
#include "model/PropertyFields.h"
#include "FakeOutside.h"
#include "TempSettings.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Opens the given settings bytes as a file session and loads them at once, so a test starts with
// the core and its model list filled. The tests then call addModel or editCurrentModel with a
// callback that fills in a DrawerModel and returns false to cancel; typedFields makes such a
// callback from PropertyFields. Results are read back from the file's bytes, the list and the
// recorded messages, which tells a save, a refusal and a failed write apart.
struct Session : FileCoreSession {
    explicit Session(const QByteArray& ini) : FileCoreSession(ini) { load(); }
};

// Zeta stands first in the file but the list is sorted, so Alpha is the model selected after
// loading. Alpha's spaces round openaddr and its absent keys show what an edit rewrites and fills
// in.
const QByteArray kTwoModels =
    "; drawers of the shop\r\n"
    "[Zeta]\r\n"
    "GPIO=0\r\n"
    "openaddr=100\r\n"
    "open1=1\r\n"
    "close=0\r\n"
    "status=101\r\n"
    "statusmask=10\r\n"
    "sleep=200\r\n"
    "open2=2\r\n"
    "\r\n"
    "[Alpha]\r\n"
    "openaddr = 200   \r\n"
    "open1=1\r\n"
    "sleep=50\r\n";

PropertyFields newModelFields(const QString& name, bool gpio)
{
    PropertyFields f;
    // The padding must be trimmed before the name is used: "  Gamma\t" is expected back as the
    // section [Gamma].
    f.name = u"  "_qs + name + u"\t"_qs;
    f.setFlag(u"GPIO", gpio);
    f[u"openaddr"] = u"48f"_qs;
    f[u"sleep"] = u"10000"_qs;  // the longest pulse allowed
    // Saved as A, without prefix or leading zero, just as 48f is saved as 48F.
    f[u"open2"] = u"0x0A"_qs;
    // Set for both kinds of model, but with the GPIO flag off the saved section has open2 and no
    // initGPIO.
    f[u"initGPIO"] = u"2E,87,2E,07"_qs;
    return f;
}

TEST(AddModel, AppendsANewSectionInKeyOrderAndKeepsEveryOtherByte)
{
    Session s(kTwoModels);
    ASSERT_TRUE(s.core.addModel(typedFields(newModelFields(u"Gamma"_qs, false))));
    // Fields left empty keep the selected model's (Alpha's) values.
    EXPECT_EQ(s.file.bytes(), kTwoModels +
              "[Gamma]\r\nGPIO=0\r\nopenaddr=48F\r\nopen1=1\r\nclose=0\r\nstatus=0\r\n"
              "statusmask=0\r\nsleep=10000\r\nopen2=A\r\n");
    EXPECT_EQ(s.list.items(), (QStringList{u"Alpha"_qs, u"Gamma"_qs, u"Zeta"_qs}));
    // The new entry sorts between the other two, yet the selection stays where it was.
    EXPECT_EQ(s.list.selectedText(), u"Alpha"_qs);
}

TEST(AddModel, GpioModelWritesItsListInsteadOfOpen2)
{
    // With bare LF endings in the file, the added section must use LF too, where kTwoModels gets
    // CRLF.
    Session s("[A]\nopenaddr=1\n");
    ASSERT_TRUE(s.core.addModel(typedFields(newModelFields(u"G"_qs, true))));
    EXPECT_EQ(s.file.bytes(), QByteArray("[A]\nopenaddr=1\n"
                                         "[G]\nGPIO=1\nopenaddr=48F\nopen1=0\nclose=0\nstatus=0\n"
                                         "statusmask=0\nsleep=10000\ninitGPIO=2E,87,2E,07\n"));
}

TEST(AddModel, TheNewModelGetsItsOwnSlotAndTheSelectedOneIsUntouched)
{
    Session s(kTwoModels);
    // A copy, so that the comparison after the add is not of the model with itself.
    const DrawerModel alphaBefore = *s.core.currentModel();
    ASSERT_TRUE(s.core.addModel(typedFields(newModelFields(u"Gamma"_qs, false))));
    EXPECT_EQ(*s.core.currentModel(), alphaBefore);
    // The table keeps the order of adding, unlike the sorted list, where Zeta is last.
    EXPECT_EQ(s.core.table().names().last(), u"Gamma"_qs);

    // Selecting the new entry drives the new model's ports.
    s.list.selectText(u"Gamma"_qs);
    // The core is told of the new selection before a command is run; Alpha's openaddr is 200, so a
    // first record at 48F shows that the switch took effect.
    s.core.selectionChanged();
    EXPECT_EQ(s.core.currentModel()->name, u"Gamma"_qs);
    s.core.commands().OnOpenDrawer1();
    const auto records = s.bus.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].port, 0x48F);
}

TEST(AddModel, AnExistingNameInAnyCaseIsRefusedAndNothingChanges)
{
    Session s(kTwoModels);
    const DrawerModel alphaBefore = *s.core.currentModel();
    EXPECT_FALSE(s.core.addModel(typedFields(newModelFields(u"zETA"_qs, false))));
    EXPECT_EQ(s.messages.texts, QStringList{u"The Model is existed!!"_qs});
    // The model the file has is named, as the file spells it.
    EXPECT_EQ(s.messages.details, QStringList{u"There is already a model named \"Zeta\": \"zETA\" was not added."_qs});
    EXPECT_EQ(s.file.bytes(), kTwoModels);
    EXPECT_EQ(s.list.count(), 2);
    EXPECT_EQ(*s.core.currentModel(), alphaBefore);
}

TEST(AddModel, InAnEmptyFileStartsFromAnEmptyModel)
{
    Session s("");
    ASSERT_TRUE(s.core.addModel(typedFields(newModelFields(u"First"_qs, false))));
    EXPECT_EQ(s.file.bytes(), QByteArray("[First]\nGPIO=0\nopenaddr=48F\nopen1=0\nclose=0\nstatus=0\n"
                                         "statusmask=0\nsleep=10000\nopen2=A\n"));
    EXPECT_EQ(s.list.items(), QStringList{u"First"_qs});
}

TEST(AddModel, CancelChangesNothing)
{
    Session s(kTwoModels);
    // The name is changed before the refusal, so this also shows that edits made to the callback's
    // model are dropped on cancel.
    EXPECT_FALSE(s.core.addModel([](DrawerModel& m) {
        m.name = u"Typed but cancelled"_qs;
        return false;
    }));
    EXPECT_EQ(s.file.bytes(), kTwoModels);
    EXPECT_EQ(s.list.count(), 2);
}

TEST(Setting, RewritesTheKeysInPlaceAndAddsMissingOnes)
{
    Session s(kTwoModels);
    PropertyFields f = FillFromModel(*s.core.currentModel());  // Alpha, as shown in edit mode
    f.setFlag(u"GPIO", true);
    f[u"initGPIO"] = u"2E, 87"_qs;
    f[u"sleep"] = u"250"_qs;
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(f)));
    QByteArray expected = kTwoModels;
    // Keys already present keep their places and lose their spaces; the missing ones follow in key
    // order. If the searched text stopped matching kTwoModels, replace would change nothing and
    // the comparison below would fail.
    expected.replace("openaddr = 200   \r\nopen1=1\r\nsleep=50\r\n",
                     "openaddr=200\r\nopen1=1\r\nsleep=250\r\nGPIO=1\r\nclose=0\r\nstatus=0\r\n"
                     "statusmask=0\r\ninitGPIO=2E,87\r\n");
    EXPECT_EQ(s.file.bytes(), expected);
    EXPECT_EQ(s.list.count(), 2);
}

TEST(Setting, TurningGpioOffWritesOpen2AndLeavesTheOldList)
{
    Session s("[G]\nGPIO=1\ninitGPIO=2E,87\nopenaddr=48F\n");
    PropertyFields f = FillFromModel(*s.core.currentModel());
    f.setFlag(u"GPIO", false);
    f[u"open2"] = u"3"_qs;
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(f)));
    EXPECT_EQ(s.file.bytes(), QByteArray("[G]\nGPIO=0\ninitGPIO=2E,87\nopenaddr=48F\nopen1=0\nclose=0\n"
                                         "status=0\nstatusmask=0\nsleep=0\nopen2=3\n"));
}

TEST(Setting, WithoutAModelNothingIsSaved)
{
    Session s("");
    bool edited = false;
    // The callback would accept the edit, so the false result can't come from a cancel; the flag
    // shows that it was not even called.
    EXPECT_FALSE(s.core.editCurrentModel([&](DrawerModel&) { return edited = true; }));
    EXPECT_FALSE(edited);
    EXPECT_EQ(s.file.bytes(), QByteArray());
    EXPECT_EQ(s.messages.texts.size(), 1);
}

TEST(Save, KeepsUtf16AndTheFileAsItWas)
{
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = u"[Caixa é]\r\nopenaddr=48F\r\n"_qs;
    // Each QChar is two bytes, copied in the host's order, which has to be little-endian to agree
    // with the FF FE mark.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    Session s(utf16);
    ASSERT_EQ(s.list.items(), QStringList{u"Caixa é"_qs});
    PropertyFields f = FillFromModel(*s.core.currentModel());
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(f)));
    const QByteArray bytes = s.file.bytes();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString after = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                             (bytes.size() - 2) / 2);
    EXPECT_EQ(after, u"[Caixa é]\r\nopenaddr=48F\r\nGPIO=0\r\nopen1=0\r\nclose=0\r\nstatus=0\r\n"
                     "statusmask=0\r\nsleep=0\r\nopen2=0\r\n"_qs);
}

TEST(Save, AFailedWriteIsReportedAndAddsNothing)
{
    Session s(kTwoModels);
    // The settings path now names a folder, which cannot be replaced by a file.
    QFile::remove(s.file.path());
    // The old file has to be gone by now, since mkdir fails on a path that exists.
    ASSERT_EQ(::mkdir(s.file.path().toLocal8Bit().constData(), 0755), 0);
    EXPECT_FALSE(s.core.addModel(typedFields(newModelFields(u"Gamma"_qs, false))));
    ASSERT_EQ(s.messages.texts.size(), 1);
    EXPECT_EQ(s.messages.texts[0], u"The model \"Gamma\" could not be saved."_qs);
    EXPECT_TRUE(s.messages.details[0].contains(s.file.path())) << s.messages.details[0].toStdString();
    EXPECT_EQ(s.list.count(), 2);
    EXPECT_EQ(s.core.table().names().size(), 2);
}

} // namespace
