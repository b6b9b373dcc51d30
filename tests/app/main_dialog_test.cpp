// The main dialog's window: controls and tab order from template 102, the
// keys (Enter, Escape), the button that does nothing, and the window menu
// with the About box.

#include "AppTestSupport.h"

#include "app/CAboutDlg.h"
#include "app/Templates.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

class MainDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsFollowTemplate();
    void enterKey_data();
    void enterKey();
    void escapeAndCloseButtonEndTheDialog_data();
    void escapeAndCloseButtonEndTheDialog();
    void tenSecondsButtonDoesNothing();
    void windowMenuEndsWithAbout_data();
    void windowMenuEndsWithAbout();
    void aboutBox_data();
    void aboutBox();
};

void MainDialogTest::controlsFollowTemplate()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    app::CKestruneDlg& dlg = *rig.dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Kestrune"));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!dlg.windowIcon().isNull());

    QPushButton* openPort = dlg.button(app::IDC_OPEN_PORT);
    QVERIFY(openPort->isDefault());
    QVERIFY(openPort->isHidden());
    QVERIFY(!openPort->isEnabled());

    // Tab order is template order, so GET STATUS comes before OPEN CASHDRAWER2.
    const QStringList expected{QStringLiteral("control_1001"), QStringLiteral("control_1002"),
                               QStringLiteral("control_1003"), QStringLiteral("control_1004"),
                               QStringLiteral("control_1006"), QStringLiteral("control_1005"),
                               QStringLiteral("control_1020")};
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
    QTest::addColumn<int>("focusId");
    QTest::addColumn<int>("portAccesses");
    QTest::addColumn<int>("messages");
    QTest::newRow("on the list: nothing") << int(app::IDC_MODEL) << 0 << 0;
    QTest::newRow("on OPEN CASHDRAWER1: pulses") << int(app::IDC_OPEN_DRAWER1) << 4 << 0;
    QTest::newRow("on GET STATUS: reads") << int(app::IDC_GET_STATUS) << 1 << 1;
    QTest::newRow("on 10 Sec.: nothing") << int(app::IDC_TEN_SEC) << 0 << 0;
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
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        rig.ports.clearRecords();
        rig.messages.shown.clear();
        QTest::keyClick(target, key);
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

void MainDialogTest::tenSecondsButtonDoesNothing()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QTest::mouseClick(rig.dlg->button(app::IDC_TEN_SEC), Qt::LeftButton);
    QVERIFY(rig.ports.records().empty());
    QVERIFY(rig.messages.shown.empty());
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
    QVERIFY(actions.size() >= 2);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("關於 Kestrune(&A)..."));

    bool popped = false;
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
        closed = !about->isVisible();
    });
    rig.dlg->systemMenu()->actions().last()->trigger();  // returns when the box closed
    QVERIFY(closed);
    QCOMPARE(title, QStringLiteral("關於 Kestrune"));
    QCOMPARE(okText, QStringLiteral("確定"));
    QVERIFY(lines.contains(QStringLiteral("Kestrune 1.0 版")));
    QVERIFY(rig.dlg->isVisible());
}

QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
