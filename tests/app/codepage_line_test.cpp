// The main dialog's line for a settings file read in a code page that was
// only guessed from the locale while its bytes read cleanly in another: it
// shows only then, its button reads the file again in that code page (the
// names right, the selection kept, saves of such text allowed), then says
// how to keep the choice and goes with the next command. Runs at scale 1
// and 2 (ctest): with the line the window still fits a 1280 x 1024 screen.

#include "AppTestSupport.h"
#include "ScopedSettingsEnvironment.h"
#include "app/CodePageLine.h"
#include "app/ReportedOpenLine.h"
#include "app/SettingsToolTip.h"
#include "app/Templates.h"
#include "settings/ini/IniFile.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;
using kestrune::testing::ScopedLegacyEncoding;

namespace {

// [錢箱也久么] and [Generic] as Traditional Chinese Windows writes them.
constexpr char kBig5Fixture[] = "../../fixtures/codepages/big5.ini";
const QString kBig5Name = QStringLiteral(u"\u9322\u7bb1\u4e5f\u4e45\u4e48");

ini::CodePage page(const char* name)
{
    return ini::CodePage::named(QString::fromLatin1(name)).value_or(ini::CodePage());
}

// The largest frame a 1280 x 1024 screen holds, in device pixels: less the
// window manager's border and title bar and a panel.
constexpr int kScreenWidth = 1280 - 2 * 8;
constexpr int kScreenHeight = 1024 - 2 * 8 - 48 - 48;

int templateHeight(const QWidget& dlg)
{
    return app::DialogUnits(dlg.font()).y(app::kMainDialogTemplate.h);
}

QStringList shownNames(const app::CKestruneDlg& dlg)
{
    QStringList names;
    for (int i = 0; i < dlg.modelBox()->count(); ++i)
        names.append(dlg.modelBox()->itemText(i));
    return names;
}

// The line lies in the window, below every control of the template.
void checkPlaced(const app::CKestruneDlg& dlg, const QWidget& line)
{
    QVERIFY(dlg.rect().contains(line.geometry()));
    for (QWidget* c : dlg.controls().inOrder()) {
        if (c->isVisible())
            QVERIFY2(!c->geometry().intersects(line.geometry()), qPrintable(c->objectName()));
    }
    QVERIFY(dlg.width() * dlg.devicePixelRatioF() <= kScreenWidth);
    QVERIFY(dlg.height() * dlg.devicePixelRatioF() <= kScreenHeight);
}

} // namespace

class CodePageLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offersTheLikelyCodePageAndReadsTheFileInIt();
    void everyLikelyCodePageHasAWholeButton();
    void noLineWhenNothingIsLikelier_data();
    void noLineWhenNothingIsLikelier();
};

void CodePageLineTest::offersTheLikelyCodePageAndReadsTheFileInIt()
{
    ScopedLegacyEncoding guessed({page("1252"), false});  // an English locale
    DialogRig rig(kBig5Fixture);
    app::SettingsToolTip toolTip({rig.settingsPath, SettingsLocation::Source::Option},
                                 {page("1252"), ini::CodePageSource::Locale, QStringLiteral("en_US.UTF-8")});
    toolTip.watch(rig.dlg.get());
    rig.start();
    app::CodePageLine* line = rig.dlg->codePageLine();
    QVERIFY(line && line->offering());
    const QString offer = line->label()->text();
    QVERIFY2(offer.contains(QStringLiteral("cashdrawer.ini reads cleanly as Big5 (code page 950)")), qPrintable(offer));
    QVERIFY2(offer.contains(QStringLiteral("read as windows-1252")), qPrintable(offer));
    QVERIFY(!line->buttons().isEmpty());
    QCOMPARE(line->buttons().first()->text(), QStringLiteral("Read as Big5"));
    QVERIFY(line->label()->heightForWidth(line->width()) <= line->label()->height());
    for (QPushButton* b : line->buttons())
        QVERIFY(line->rect().contains(b->geometry()));
    checkPlaced(*rig.dlg, *line);
    // Misread, the Big5 name is not among the names.
    const QStringList misread = shownNames(*rig.dlg);
    QCOMPARE(misread.size(), 2);
    QVERIFY(!misread.contains(kBig5Name));
    QCOMPARE(rig.dlg->modelBox()->currentText(), QStringLiteral("Generic"));

    // The line after OPEN goes below it; neither covers the other.
    rig.dlg->setReportOpen(true);
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.dlg->reportedOpenLine() && rig.dlg->reportedOpenLine()->isVisible(), 5000);
    const QRect opened = rig.dlg->reportedOpenLine()->geometry();
    QVERIFY(opened.top() > line->geometry().bottom());
    QVERIFY(rig.dlg->rect().contains(opened));
    QVERIFY(line->offering());  // a command leaves the offer standing

    QTest::mouseClick(line->buttons().first(), Qt::LeftButton);
    QCOMPARE(shownNames(*rig.dlg), (QStringList{QStringLiteral("Generic"), kBig5Name}));
    QCOMPARE(rig.dlg->modelBox()->currentText(), QStringLiteral("Generic"));  // kept by name
    QVERIFY(rig.dlg->core().currentModel() && rig.dlg->core().currentModel()->name == QStringLiteral("Generic"));
    QVERIFY(!rig.dlg->reportedOpenLine()->isVisible());  // it spoke of the file as read before
    QVERIFY(!line->offering());
    QVERIFY(line->isVisible());
    const QString kept = line->label()->text();
    QVERIFY2(kept.contains(QStringLiteral("--codepage Big5")), qPrintable(kept));
    QVERIFY2(kept.contains(QStringLiteral("KESTRUNE_CODEPAGE=Big5")), qPrintable(kept));
    checkPlaced(*rig.dlg, *line);
    QVERIFY(rig.messages.shown.empty());
    QCOMPARE(ini::legacyEncoding(), (ini::LegacyEncoding{page("950"), true}));
    // The window's tooltip tells how the file reads now.
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), rig.dlg->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(rig.dlg.get(), &hover);
    QVERIFY2(rig.dlg->toolTip().contains(QStringLiteral("Big5 (code page 950), chosen in the window for this run")),
             qPrintable(rig.dlg->toolTip()));

    // Chosen now: a model named in Chinese is saved, in Big5.
    const QByteArray before = rig.fileBytes();
    onNextModal<app::CProp>([](app::CProp* prop) {
        PropertyFields f = prop->fields();
        f.name = QStringLiteral(u"\u65b0\u9322\u7bb1");
        prop->setFields(f);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_ADD_MODEL), Qt::LeftButton);
    QVERIFY2(rig.messages.shown.empty(), qPrintable(rig.messages.texts().join(u'|')));
    QVERIFY(rig.fileBytes().startsWith(before));
    QVERIFY(rig.fileBytes().contains("[\xb7s\xbf\xfa\xbd\x63]"));
    QCOMPARE(rig.dlg->modelBox()->currentText(), QStringLiteral(u"\u65b0\u9322\u7bb1"));

    // The next command ends the line; the window is its own size again.
    QVERIFY(line->isHidden());
    QCOMPARE(rig.dlg->height(), templateHeight(*rig.dlg));
}

void CodePageLineTest::everyLikelyCodePageHasAWholeButton()
{
    // A name of two Big5 characters fits every code page tried.
    ScopedLegacyEncoding guessed({page("1252"), false});
    DialogRig rig(nullptr);
    {
        QFile f(rig.settingsPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[\xbf\xfa\xbd\x63]\r\nopenaddr=48F\r\n");
    }
    rig.start();
    const QList<ini::CodePage> likelier = rig.dlg->core().likelierCodePages();
    QVERIFY(likelier.size() >= 3);
    const app::CodePageLine* line = rig.dlg->codePageLine();
    QCOMPARE(line->buttons().size(), likelier.size());
    for (qsizetype i = 0; i < likelier.size(); ++i) {
        QPushButton* b = line->buttons()[i];
        QCOMPARE(b->text(), QStringLiteral("Read as ") + likelier[i].name());
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));  // no text cut
        QVERIFY(line->rect().contains(b->geometry()));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY(!line->buttons()[j]->geometry().intersects(b->geometry()));
    }
    checkPlaced(*rig.dlg, *line);

    // The last one offered reads the file in it.
    QTest::mouseClick(line->buttons().last(), Qt::LeftButton);
    QCOMPARE(ini::legacyEncoding(), (ini::LegacyEncoding{likelier.last(), true}));
    QCOMPARE(shownNames(*rig.dlg), QStringList{likelier.last().decode("\xbf\xfa\xbd\x63")});
}

void CodePageLineTest::noLineWhenNothingIsLikelier_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<bool>("chosen");
    const QByteArray big5 = readFile(fixturePath(kBig5Fixture));
    QTest::newRow("Big5 file, windows-1252 chosen with --codepage") << big5 << QStringLiteral("1252") << true;
    QTest::newRow("Big5 file, Big5 guessed from the locale") << big5 << QStringLiteral("950") << false;
    QTest::newRow("UTF-8 file") << QStringLiteral(u"[\u9322\u7bb1]\nopenaddr=48F\n").toUtf8()
                                << QStringLiteral("1252") << false;
    QTest::newRow("ASCII file") << QByteArray("[Drawer]\nopenaddr=48F\n") << QStringLiteral("1252") << false;
    QTest::newRow("no file") << QByteArray() << QStringLiteral("1252") << false;
}

void CodePageLineTest::noLineWhenNothingIsLikelier()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, codePage);
    QFETCH(bool, chosen);
    ScopedLegacyEncoding legacy({page(qPrintable(codePage)), chosen});
    DialogRig rig(nullptr);
    if (!file.isEmpty()) {
        QFile f(rig.settingsPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    rig.start();
    QVERIFY(rig.dlg->codePageLine());
    QVERIFY(rig.dlg->codePageLine()->isHidden());
    QCOMPARE(rig.dlg->height(), templateHeight(*rig.dlg));
}

QTEST_MAIN(CodePageLineTest)
#include "codepage_line_test.moc"
