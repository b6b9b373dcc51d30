// The main dialog's window: controls and tab order from template 102, the
// keys (Enter, Escape), "10 Sec." (it only opens the drawer test), and the window menu
// with the About box.

#include "AppTestSupport.h"

#include "app/CAboutDlg.h"
#include "app/CProp.h"
#include "app/DrawerTestWindow.h"
#include "app/Templates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

// Drives the main dialog through real key, mouse and menu events and checks what a user would see.
// Each test builds its own DialogRig, which holds the dialog, the record of port accesses and the
// messages shown, so no state passes between tests. Settings have to be in place before the dialog
// starts: from a fixture, or written to the rig's path first. Where a call blocks in a modal box
// or a menu, the reaction is queued beforehand and runs inside that call. Slots ending in _data
// give Qt Test the rows for the slot of the same name.
class MainDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsFollowTemplate();
    void enterKey_data();
    void enterKey();
    void escapeAndCloseButtonEndTheDialog_data();
    void escapeAndCloseButtonEndTheDialog();
    void tenSecondsButtonOnlyOpensTheDrawerTest();
    void windowMenuEndsWithAbout_data();
    void windowMenuEndsWithAbout();
    void aboutBox_data();
    void aboutBox();
    void emptyListSaysWhy_data();
    void emptyListSaysWhy();
    void firstAddedModelIsSelected();
    void longNamesAreReadable();
};

void MainDialogTest::controlsFollowTemplate()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    app::CKestruneDlg& dlg = *rig.dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Kestrune"));
    // Equal minimum and maximum sizes are what make the window fixed; the missing minimize and
    // maximize hints go with that.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!dlg.windowIcon().isNull());

    // QDialog clicks its default button on Enter only if that button is visible and enabled. A
    // hidden, disabled default therefore lets Enter on the list do nothing, which the first row of
    // enterKey checks.
    QPushButton* openPort = dlg.button(app::IDC_OPEN_PORT);
    QVERIFY(openPort->isDefault());
    QVERIFY(openPort->isHidden());
    QVERIFY(!openPort->isEnabled());

    // Tab order is template order, so GET STATUS comes before OPEN CASHDRAWER2.
    const QStringList expected{QStringLiteral("control_1001"), QStringLiteral("control_1002"),
                               QStringLiteral("control_1003"), QStringLiteral("control_1004"),
                               QStringLiteral("control_1006"), QStringLiteral("control_1005"),
                               QStringLiteral("control_1020")};
    // Follows Qt's focus chain as Tab would, starting at the model list. The chain is a ring that
    // also holds widgets Tab passes over, so those without a focus policy, hidden or disabled are
    // skipped; the hidden default button checked above is one of them.
    QStringList order;
    QWidget* w = dlg.modelBox();
    for (int i = 0; i < expected.size(); ++i) {
        order.append(w->objectName());
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dlg) || !w->isEnabled())
            w = w->nextInFocusChain();
    }
    QCOMPARE(order, expected);

    // Laid out as the template places them: drawer buttons stacked, top to bottom.
    QVERIFY(dlg.button(app::IDC_OPEN_DRAWER1)->y() < dlg.button(app::IDC_OPEN_DRAWER2)->y());
    QVERIFY(dlg.button(app::IDC_OPEN_DRAWER2)->y() < dlg.button(app::IDC_GET_STATUS)->y());
    QCOMPARE(dlg.button(app::IDC_ADD_MODEL)->y(), dlg.button(app::IDC_SETTING)->y());
    for (QWidget* c : dlg.controls().inOrder())
        QVERIFY2(dlg.rect().contains(c->geometry()), qPrintable(c->objectName()));
}

void MainDialogTest::enterKey_data()
{
    // The counts are for one key press, not for both keys together, because enterKey empties the
    // records before each key.
    QTest::addColumn<int>("focusId");
    QTest::addColumn<int>("portAccesses");
    QTest::addColumn<int>("messages");
    QTest::newRow("on the list: nothing") << int(app::IDC_MODEL) << 0 << 0;
    QTest::newRow("on OPEN CASHDRAWER1: pulses") << int(app::IDC_OPEN_DRAWER1) << 4 << 0;
    QTest::newRow("on GET STATUS: reads") << int(app::IDC_GET_STATUS) << 1 << 1;
    QTest::newRow("on 10 Sec.: the drawer test window, no port touched") << int(app::IDC_TEN_SEC) << 0 << 0;
}

void MainDialogTest::enterKey()
{
    QFETCH(int, focusId);
    QFETCH(int, portAccesses);
    QFETCH(int, messages);
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QWidget* target = rig.dlg->controls().item(focusId);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    // Return is the main key and Enter the one on the number pad; Qt reports them as different
    // keys, so both are tried. The key goes straight to the target widget, so the second press
    // still reaches it if the drawer test window has taken the focus.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        rig.ports.clearRecords();
        rig.messages.shown.clear();
        QTest::keyClick(target, key);
        // The command has to be over before the records are counted, or a pulse could be caught
        // halfway with fewer than its 4 accesses.
        rig.finishCommand();
        QCOMPARE(int(rig.ports.records().size()), portAccesses);
        QCOMPARE(int(rig.messages.shown.size()), messages);
        QVERIFY(rig.dlg->isVisible());
    }
}

void MainDialogTest::escapeAndCloseButtonEndTheDialog_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

void MainDialogTest::escapeAndCloseButtonEndTheDialog()
{
    QFETCH(bool, escape);
    DialogRig rig("zeta-then-alpha.ini");
    // DoModal blocks until the dialog ends, so the key or close is queued first and runs once the
    // modal event loop turns. That is also why this test does not call rig.start().
    QTimer::singleShot(0, rig.dlg.get(), [&] {
        if (escape)
            QTest::keyClick(rig.dlg->modelBox(), Qt::Key_Escape);
        else
            rig.dlg->close();
    });
    QCOMPARE(rig.dlg->DoModal(), int(QDialog::Rejected));
    QVERIFY(!rig.dlg->isVisible());
    QVERIFY(rig.ports.records().empty());
}

void MainDialogTest::tenSecondsButtonOnlyOpensTheDrawerTest()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QTest::mouseClick(rig.dlg->button(app::IDC_TEN_SEC), Qt::LeftButton);
    QVERIFY(rig.dlg->drawerTestWindow() && rig.dlg->drawerTestWindow()->isVisible());
    QVERIFY(rig.ports.records().empty());
    QVERIFY(rig.messages.shown.empty());
    // The label still has its bare text, with no count added: the button opens a window and starts
    // no run.
    QCOMPARE(rig.dlg->controls().item<QLabel>(app::IDC_TIMES)->text(), QStringLiteral("Times:"));
    QVERIFY(rig.dlg->isVisible());
}

void MainDialogTest::windowMenuEndsWithAbout_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("right mouse button") << false;
    QTest::newRow("Menu key") << true;
}

void MainDialogTest::windowMenuEndsWithAbout()
{
    QFETCH(bool, byKey);
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QMenu* menu = rig.dlg->systemMenu();
    const QList<QAction*> actions = menu->actions();
    // Guards the index below: size() - 2 would be negative for a menu with fewer than two entries.
    QVERIFY(actions.size() >= 2);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("&About Kestrune..."));

    bool popped = false;
    // Opening the menu may block until it closes, so the timer is set before the event is sent. It
    // notes the active popup first and closes the menu second; the other way round there would be
    // no popup left to see.
    QTimer::singleShot(50, menu, [&] {
        popped = QApplication::activePopupWidget() == menu;
        menu->close();
    });
    if (byKey) {
        // The X11 platform turns the Menu key into a keyboard context-menu
        // event for the focus widget (offscreen has no such key handling):
        // the list passes it on to the dialog.
        QComboBox* box = rig.dlg->modelBox();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &event);
    } else {
        // A point 4 pixels right of and below the button's corner, so the click lands beside the
        // button and not on it. It is sent to the window handle because Qt makes the context-menu
        // event there; a click sent to a widget would bring mouse events alone.
        const QPoint at = rig.dlg->button(app::IDC_TEN_SEC)->geometry().bottomRight()
                          + QPoint(4, 4);
        QTest::mouseClick(rig.dlg->windowHandle(), Qt::RightButton, {}, at);
    }
    QTRY_VERIFY(popped);
}

void MainDialogTest::aboutBox_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("OK button") << false;
    QTest::newRow("Escape") << true;
}

void MainDialogTest::aboutBox()
{
    QFETCH(bool, byEscape);
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QString title;
    QString okText;
    QStringList lines;
    bool closed = false;
    // Has to be set up before the menu entry is triggered, since trigger() returns only after the
    // box has closed. The texts are copied out here, while the box is sure to exist, and compared
    // afterwards.
    onNextModal<app::CAboutDlg>([&](app::CAboutDlg* about) {
        title = about->windowTitle();
        auto* ok = about->controls().item<QPushButton>(app::IDOK);
        okText = ok->text();
        for (QLabel* l : about->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                lines.append(l->text());
        if (byEscape)
            QTest::keyClick(about, Qt::Key_Escape);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        // Stays false if no About box came up at all, so the check after trigger() covers that
        // case too.
        closed = !about->isVisible();
    });
    rig.dlg->systemMenu()->actions().last()->trigger();  // returns when the box closed
    QVERIFY(closed);
    QCOMPARE(title, QStringLiteral("About Kestrune"));
    QCOMPARE(okText, QStringLiteral("OK"));
    QVERIFY(lines.contains(QStringLiteral("Kestrune version 1.0")));
    QVERIFY(rig.dlg->isVisible());
}

void MainDialogTest::emptyListSaysWhy_data()
{
    QTest::addColumn<QString>("fixture");    // empty: no file; "/": a folder in its place
    QTest::addColumn<bool>("portsFail");
    QTest::addColumn<QString>("text");       // %1: the folder's absolute path
    QTest::newRow("no file") << QString() << false << "no cashdrawer.ini in %1";
    QTest::newRow("no section") << "no-section.ini" << false << "cashdrawer.ini holds no models";
    QTest::newRow("a folder in its place") << "/" << false
                                           << "cashdrawer.ini could not be read: Is a directory";
    // The fixture does hold models, so an empty list here comes from the port failure and the text
    // must name that, not the file.
    QTest::newRow("port access failed") << "zeta-then-alpha.ini" << true
                                        << "no models loaded: IO initialize fail";
}

void MainDialogTest::emptyListSaysWhy()
{
    QFETCH(QString, fixture);
    QFETCH(bool, portsFail);
    QFETCH(QString, text);
    // A named local declared before the rig, so the pointer from constData() stays valid for as
    // long as the rig lives.
    const QByteArray name = fixture.toLatin1();
    DialogRig rig(fixture.isEmpty() || fixture == QLatin1String("/") ? nullptr : name.constData(),
                  portsFail ? PortStartFailure::NoPrivilege : PortStartFailure::None);
    // The folder takes the settings file's own path, and must be there before start() for the
    // dialog to meet it.
    if (fixture == QLatin1String("/"))
        QVERIFY(QDir().mkdir(rig.settingsPath));
    rig.start();
    QComboBox* box = rig.dlg->modelBox();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->currentIndex(), -1);  // so the placeholder is what shows
    // replace, not arg: most texts have no %1 for the folder.
    const QString expected = QString(text).replace(QStringLiteral("%1"), QFileInfo(rig.dir.path()).absoluteFilePath());
    QCOMPARE(box->placeholderText(), expected);
    QCOMPARE(box->toolTip(), expected);  // the narrow box shows only its start
}

void MainDialogTest::firstAddedModelIsSelected()
{
    DialogRig rig(nullptr);  // no settings file
    rig.start();
    onNextModal<app::CProp>([](app::CProp* prop) {
        PropertyFields f;
        f.name = QStringLiteral("First");
        // Typed without a prefix but read as hexadecimal: "378" comes back as port 0x378 in the
        // first access record below.
        f[u"openaddr"] = QStringLiteral("378");
        f[u"open1"] = QStringLiteral("1");
        f[u"sleep"] = QStringLiteral("50");
        prop->setFields(f);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_ADD_MODEL), Qt::LeftButton);
    QCOMPARE(rig.dlg->modelBox()->currentText(), QStringLiteral("First"));
    QCOMPARE(rig.dlg->modelBox()->toolTip(), QStringLiteral("First"));
    QCOMPARE(rig.dlg->core().currentModel()->name, QStringLiteral("First"));

    // OPEN works on it straight away, rather than "No model is selected".
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(rig.ports.records().size(), std::size_t{2});
    QCOMPARE(rig.ports.records()[0].port, std::uint16_t{0x378});
}

void MainDialogTest::longNamesAreReadable()
{
    DialogRig rig(nullptr);
    const QString longest = QStringLiteral("Epson TM-T88VI receipt printer drawer, second till by the door");
    QFile file(rig.settingsPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[Short]\nsleep=100\n[" + longest.toUtf8() + "]\nsleep=100\n[Medium length name]\n").constData());
    // Closing flushes the buffered text to disk; without it the dialog could read an empty or
    // partial file.
    file.close();
    rig.start();
    QComboBox* box = rig.dlg->modelBox();
    QCOMPARE(box->count(), 3);
    for (int i = 0; i < box->count(); ++i)
        QCOMPARE(box->itemData(i, Qt::ToolTipRole).toString(), box->itemText(i));

    box->setCurrentIndex(box->findText(longest));
    QCOMPARE(box->toolTip(), longest);
    // Makes sure the name really is too long for the closed box, otherwise the tooltip and popup
    // checks would prove nothing.
    QVERIFY(box->width() < box->fontMetrics().horizontalAdvance(longest));  // cut in the closed box

    box->showPopup();
    QWidget* popup = box->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // The viewport is measured rather than the popup, as frame and scroll bar take width that the
    // text cannot use.
    QVERIFY2(box->view()->viewport()->width() >= box->view()->fontMetrics().horizontalAdvance(longest),
             qPrintable(QStringLiteral("%1 < %2").arg(box->view()->viewport()->width())
                            .arg(box->view()->fontMetrics().horizontalAdvance(longest))));
    box->hidePopup();
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it; Qt
// Test finds the slots through that meta-object.
QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
