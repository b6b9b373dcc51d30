// "Remove model..." and "Rename model..." in the main window's menu: each
// asks first, naming the model; a declined or refused change leaves the file
// byte for byte as it was; the selection follows what the user will pulse
// next; both are off while a pulse runs.

#include "AppTestSupport.h"
#include "HeldWait.h"

#include "app/DrawerTestWindow.h"
#include "app/Templates.h"
#include "app/UserQuestions.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Answers the window's questions from a script and records what was asked.
class ScriptedQuestions final : public app::UserQuestions {
public:
    // Records the question before answering, so a declined one still shows up in the asked list.
    // Every call gets the same answer, since the flag is read and not used up.
    bool confirm(const QString& text) override
    {
        asked.append(text);
        return yes;
    }
    // Hands out the scripted answers front to back and treats an empty script as the user pressing
    // Cancel. A prompt that is repeated after a refusal therefore ends by itself: with one refused
    // answer scripted, the second call returns nullopt.
    std::optional<QString> askText(const QString& label, const QString& initial) override
    {
        asked.append(label);
        initials.append(initial);
        if (answers.isEmpty())
            return std::nullopt;  // cancelled
        return answers.takeFirst();
    }
    // False unless a test sets it, so a script that says nothing about yes/no questions declines
    // them.
    bool yes = false;
    QStringList answers;
    QStringList asked;
    // Filled by askText() alone, while asked also takes the texts of confirm(). The two lists line
    // up index by index only in a test that raises no yes/no question.
    QStringList initials;
};

// Picks a model the way a user would. In Qt, setCurrentIndex() does not emit activated(), which is
// kept for user actions, so the signal is emitted by hand; without it a slot connected to
// activated() would not hear of the choice.
void choose(DialogRig& rig, const QString& name)
{
    QComboBox* box = rig.dlg->modelBox();
    const int i = box->findText(name);
    // A failed QVERIFY returns from this helper and not from the test that called it. The test is
    // marked failed but carries on with its old selection.
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// The names in the order the box shows them, so a comparison checks the sorting as well as the
// contents. An empty box gives an empty list.
QStringList listed(const DialogRig& rig)
{
    QStringList names;
    for (int i = 0; i < rig.dlg->modelBox()->count(); ++i)
        names.append(rig.dlg->modelBox()->itemText(i));
    return names;
}

// The model the next OPEN pulses.
QString pulsed(DialogRig& rig)
{
    // Asks the command layer and not the combo box, because the two could drift apart. With no
    // model selected the pointer is null and the result is a null string, which compares equal to
    // QString().
    const DrawerModel* model = rig.dlg->core().commands().selectedModel();
    return model ? model->name : QString();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. Each test that needs the main window builds its own DialogRig, so no
// selection or file change carries over from one row to the next.
class ModelMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesInTheWindowMenu();
    void remove_data();
    void remove();
    void removingTheLastModelShowsTheEmptyListText();
    void rename_data();
    void rename();
    void offWhileAPulseRuns();
    void anIdleDrawerTestWindowCloses_data();
    void anIdleDrawerTestWindowCloses();
    void theProgramsBoxes();
};

void ModelMenuTest::entriesInTheWindowMenu()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QStringList texts;
    for (QAction* a : rig.dlg->systemMenu()->actions())
        texts.append(a->text());
    QVERIFY(texts.contains(QStringLiteral("Remove model...")));
    QVERIFY(texts.contains(QStringLiteral("Rename model...")));
    QVERIFY(rig.dlg->removeModelAction()->isEnabled());
    QVERIFY(rig.dlg->renameModelAction()->isEnabled());
}

// Here left is the expected content of the box in display order, and selectedAfter is checked
// against both the box and the model that would be pulsed.
void ModelMenuTest::remove_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selectedAfter");
    const QStringList both{QStringLiteral("Alpha"), QStringLiteral("Zeta")};
    const QString two = QStringLiteral("zeta-then-alpha.ini");
    // Beta stands at index 1 of Alpha, Beta, Gamma. Once it is gone index 1 holds Gamma, so the
    // position is kept and the name changes.
    QTest::newRow("middle, confirmed: the one after it is selected")
        << QStringLiteral("three-models.ini") << QStringLiteral("Beta") << true
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")} << QStringLiteral("Gamma");
    QTest::newRow("first, confirmed: the next is selected")
        << two << QStringLiteral("Alpha") << true << QStringList{QStringLiteral("Zeta")} << QStringLiteral("Zeta");
    // Zeta is at index 1 of two. After the removal that index no longer exists, so the selection
    // falls back to index 0, Alpha.
    QTest::newRow("last, confirmed: the one before is selected")
        << two << QStringLiteral("Zeta") << true << QStringList{QStringLiteral("Alpha")} << QStringLiteral("Alpha");
    QTest::newRow("declined") << two << QStringLiteral("Alpha") << false << both << QStringLiteral("Alpha");
}

void ModelMenuTest::remove()
{
    QFETCH(QString, fixture);
    QFETCH(QString, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(QString, selectedAfter);
    // The temporary from toUtf8() lives until the end of this declaration, so the pointer is good
    // only while the constructor runs.
    DialogRig rig(fixture.toUtf8().constData());
    ScriptedQuestions questions;
    questions.yes = yes;
    rig.dlg->setQuestions(questions);
    rig.start();
    choose(rig, selected);
    // Read after the choice is made, so that the comparison below covers the removal alone and not
    // anything that starting or choosing might write.
    const QByteArray before = rig.fileBytes();

    // QAction::trigger() does nothing on a disabled action, so the check of the question below
    // would also fail if the entry were off.
    rig.dlg->removeModelAction()->trigger();

    // Comparing whole lists proves that exactly one question was asked. The two-argument form of
    // arg() fills both places in one pass, so a percent sign in the path is not taken for a
    // placeholder.
    QCOMPARE(questions.asked, QStringList{QStringLiteral("Remove the model \"%1\"?\nIts section is deleted from %2.")
                                              .arg(selected, rig.settingsPath)});
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(listed(rig), left);
    QCOMPARE(rig.dlg->modelBox()->currentText(), selectedAfter);
    QCOMPARE(pulsed(rig), selectedAfter);
    // With the brackets the search matches a section header such as [Alpha], and not the bare name
    // elsewhere in the file.
    const QByteArray header = QStringLiteral("[%1]").arg(selected).toUtf8();
    if (yes) {
        QVERIFY(!rig.fileBytes().contains(header));
        // Only that section went: the other model's lines are all still there.
        const QByteArray other = QStringLiteral("[%1]").arg(selectedAfter).toUtf8();
        QVERIFY(rig.fileBytes().contains(other));
    } else {
        QCOMPARE(rig.fileBytes(), before);
    }
}

// The fixture's one model, Till, is the selection from the start, so no choice is made before the
// removal.
void ModelMenuTest::removingTheLastModelShowsTheEmptyListText()
{
    DialogRig rig("short-pulse.ini");
    ScriptedQuestions questions;
    questions.yes = true;
    rig.dlg->setQuestions(questions);
    rig.start();
    rig.dlg->removeModelAction()->trigger();

    QCOMPARE(listed(rig), QStringList{});
    // Index -1 is Qt's "no current item", the state in which a combo box shows its placeholder
    // text.
    QCOMPARE(rig.dlg->modelBox()->currentIndex(), -1);
    QCOMPARE(rig.dlg->modelBox()->placeholderText(), QStringLiteral("cashdrawer.ini holds no models"));
    QCOMPARE(rig.dlg->modelBox()->toolTip(), QStringLiteral("cashdrawer.ini holds no models"));
    QCOMPARE(pulsed(rig), QString());
    QVERIFY(!rig.dlg->removeModelAction()->isEnabled());
    QVERIFY(!rig.dlg->renameModelAction()->isEnabled());
    QVERIFY(!rig.fileBytes().contains("[Till]"));
}

// One entry in initials stands for one prompt, holding the text expected in its field. The answers
// are used up in order, and a prompt beyond the last answer counts as cancelled.
void ModelMenuTest::rename_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("initials");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<QString>("selectedAfter");
    const QStringList both{QStringLiteral("Alpha"), QStringLiteral("Zeta")};
    const QString zeta = QStringLiteral("Zeta");
    QTest::newRow("renamed, still selected")
        << QStringList{QStringLiteral("Omega")} << QStringList{zeta} << QStringList{}
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Omega")} << QStringLiteral("Omega");
    // One answer but two prompts: the first starts with Zeta, the second with the refused "alpha",
    // so the user can correct what was typed. The script is then empty, which cancels. The message
    // gives the existing model's own spelling, Alpha.
    QTest::newRow("another model's name in another case: refused, asked again, cancelled")
        << QStringList{QStringLiteral("alpha")} << QStringList{zeta, QStringLiteral("alpha")}
        << QStringList{QStringLiteral("There is already a model named \"Alpha\": \"Zeta\" was not renamed.")}
        << both << zeta;
    QTest::newRow("refused, then renamed")
        << QStringList{QStringLiteral("ALPHA"), QStringLiteral("Beta")}
        << QStringList{zeta, QStringLiteral("ALPHA")}
        << QStringList{QStringLiteral("There is already a model named \"Alpha\": \"Zeta\" was not renamed.")}
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")} << QStringLiteral("Beta");
    QTest::newRow("cancelled") << QStringList{} << QStringList{zeta} << QStringList{} << both << zeta;
}

void ModelMenuTest::rename()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, initials);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, listedAfter);
    QFETCH(QString, selectedAfter);
    DialogRig rig("zeta-then-alpha.ini");
    ScriptedQuestions questions;
    questions.answers = answers;
    rig.dlg->setQuestions(questions);
    rig.start();
    choose(rig, QStringLiteral("Zeta"));
    const QByteArray before = rig.fileBytes();

    rig.dlg->renameModelAction()->trigger();

    // Checks the number of prompts along with their starting texts. It also ensures that the loop
    // below has labels to look at, since every row expects at least one prompt.
    QCOMPARE(questions.initials, initials);
    // The label keeps the old name on a repeated prompt too. The as_const keeps the range-for from
    // detaching the shared list.
    for (const QString& label : std::as_const(questions.asked))
        QCOMPARE(label, QStringLiteral("New name for the model \"Zeta\":"));
    QCOMPARE(rig.messages.texts(), messages);
    QCOMPARE(listed(rig), listedAfter);
    QCOMPARE(rig.dlg->modelBox()->currentText(), selectedAfter);
    QCOMPARE(pulsed(rig), selectedAfter);
    // No row renames Zeta to itself, so a selection still called Zeta means that nothing was
    // renamed.
    if (selectedAfter == QStringLiteral("Zeta")) {
        QCOMPARE(rig.fileBytes(), before);
    } else {
        // Only the header line changed.
        QByteArray expected = before;
        // Built from the earlier bytes, so the renamed section must also keep its place in the
        // file, though the box sorts by name.
        expected.replace("[Zeta]", QStringLiteral("[%1]").arg(selectedAfter).toUtf8());
        QCOMPARE(rig.fileBytes(), expected);
    }
}

void ModelMenuTest::offWhileAPulseRuns()
{
    // Declared before the rig, which is given its address and its clock, so that it is destroyed
    // after the rig.
    HeldWait wait;  // the pulse runs until the test stops it
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait, wait.clock());
    ScriptedQuestions questions;
    // The script would agree to both changes. If either handler went ahead, the asked list and the
    // file would show it.
    questions.yes = true;
    questions.answers = {QStringLiteral("Renamed")};
    rig.dlg->setQuestions(questions);
    rig.start();
    choose(rig, QStringLiteral("Slow"));  // 3 s
    const QByteArray before = rig.fileBytes();
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    // The command counts as running as soon as the click returns, but the pulse reaches its wait a
    // little later, hence the retrying check.
    QTRY_VERIFY(wait.holding());
    QVERIFY(!rig.dlg->removeModelAction()->isEnabled());
    QVERIFY(!rig.dlg->renameModelAction()->isEnabled());
    // Called directly too (as a queued menu click would): nothing is asked.
    rig.dlg->OnRemoveModel();
    rig.dlg->OnRenameModel();
    QCOMPARE(questions.asked, QStringList{});
    QVERIFY(wait.holding());  // all of it during the pulse
    rig.dlg->stopCommand();
    rig.finishCommand();
    QCOMPARE(wait.overran(), 0);
    QCOMPARE(rig.fileBytes(), before);
    QVERIFY(rig.dlg->removeModelAction()->isEnabled());
    QVERIFY(rig.dlg->renameModelAction()->isEnabled());
}

void ModelMenuTest::anIdleDrawerTestWindowCloses_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("remove") << false;
    QTest::newRow("rename") << true;
}

// Both rows script both kinds of answer; the remove row uses the yes and the rename row the text.
void ModelMenuTest::anIdleDrawerTestWindowCloses()
{
    QFETCH(bool, rename);
    DialogRig rig("zeta-then-alpha.ini");
    ScriptedQuestions questions;
    questions.yes = true;
    questions.answers = {QStringLiteral("Omega")};
    rig.dlg->setQuestions(questions);
    rig.start();
    choose(rig, QStringLiteral("Zeta"));
    rig.dlg->openDrawerTest();
    QVERIFY(rig.dlg->drawerTestWindow()->isVisible());
    QCOMPARE(rig.dlg->drawerTestWindow()->windowTitle(), QStringLiteral("Drawer test - Zeta"));

    (rename ? rig.dlg->renameModelAction() : rig.dlg->removeModelAction())->trigger();

    // It named a model the file no longer has.
    QVERIFY(!rig.dlg->drawerTestWindow()->isVisible());
    rig.dlg->openDrawerTest();
    // After a rename the selection is the same model under its new name, Omega. After a removal it
    // is Alpha, the neighbour before Zeta.
    QCOMPARE(rig.dlg->drawerTestWindow()->windowTitle(),
             QStringLiteral("Drawer test - %1").arg(rename ? QStringLiteral("Omega") : QStringLiteral("Alpha")));
    rig.dlg->drawerTestWindow()->close();
}

void ModelMenuTest::theProgramsBoxes()
{
    // The boxes the program asks in: No is the default of the yes/no
    // question, so Enter keeps the model.
    app::DialogQuestions questions;
    const QString text = QStringLiteral("Remove the model \"Zeta\"?");
    // The handler has to be in place before confirm() is called, because confirm() does not return
    // until its box has been answered.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        QCOMPARE(box->text(), text);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!questions.confirm(text));
    onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QVERIFY(questions.confirm(text));

    onNextModal<QInputDialog>([](QInputDialog* box) {
        QCOMPARE(box->labelText(), QStringLiteral("New name for the model \"Zeta\":"));
        QCOMPARE(box->textValue(), QStringLiteral("Zeta"));
        box->setTextValue(QStringLiteral("Omega"));
        box->accept();
    });
    QCOMPARE(questions.askText(QStringLiteral("New name for the model \"Zeta\":"), QStringLiteral("Zeta")),
             std::optional<QString>(QStringLiteral("Omega")));
    // Cancelling must give nullopt and not the starting text, or a cancelled rename would look
    // like a request for the name Zeta.
    onNextModal<QInputDialog>([](QInputDialog* box) { box->reject(); });
    QCOMPARE(questions.askText(QStringLiteral("New name:"), QStringLiteral("Zeta")), std::nullopt);
}

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ModelMenuTest)
#include "model_menu_test.moc"
