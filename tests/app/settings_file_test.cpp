// The dialog program's whole start (CKestruneApp::InitInstance) with
// --settings and --codepage, and without them: which settings file the main
// dialog reads, the names it shows, and the window tooltip that tells the user
// which file it uses and how that file reads. Runs on the simulated bus with
// its own HOME, XDG_CONFIG_HOME and working folder.

#include "app/CKestruneApp.h"
#include "app/CKestruneDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kestrune;
using namespace kestrune::app;

namespace {

struct Seen {
    QStringList items;
    QString toolTip;          // as the window opened
    QString toolTipOnHover;   // after a tooltip request, once the file exists
};

// Runs the program with these options; while its main dialog is up, records
// what it shows, runs `meanwhile`, asks for the tooltip again, and ends.
Seen run(StartOptions options, const std::function<void()>& meanwhile = {})
{
    options.simulate = true;
    Seen seen;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<CKestruneDlg*>(w);
            if (!dlg)
                continue;
            for (int i = 0; i < dlg->modelBox()->count(); ++i)
                seen.items.append(dlg->modelBox()->itemText(i));
            seen.toolTip = dlg->toolTip();
            if (meanwhile)
                meanwhile();
            QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), dlg->mapToGlobal(QPoint(1, 1)));
            QCoreApplication::sendEvent(dlg, &hover);
            seen.toolTipOnHover = dlg->toolTip();
            dlg->reject();
        }
    });
    const int status = static_cast<CKestruneApp*>(QCoreApplication::instance())->InitInstance(options);
    if (status != 0)
        qWarning("InitInstance returned %d", status);
    return seen;
}

QByteArray big5File()
{
    // [錢箱] with one key, as Traditional Chinese Windows writes it.
    return QByteArray("[\xbf\xfa\xbd\x63]\r\nopenaddr=48F\r\n");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void withoutOptionsTheConfigurationFolder();
    void theWorkingFolderFileFirst();
    void settingsAndCodePageOptions();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
};

void SettingsFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(path("home"));
    QDir().mkpath(path("work"));
    qputenv("HOME", QFile::encodeName(path("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    qunsetenv("KESTRUNE_CODEPAGE");
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(path("work"));
}

void SettingsFileTest::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
    m_dir.reset();
}

void SettingsFileTest::withoutOptionsTheConfigurationFolder()
{
    const QString config = path("config") + QStringLiteral("/kestrune/cashdrawer.ini");
    StartOptions options;
    options.codePage = *ini::chooseCodePage(std::nullopt, QString(), QStringLiteral("C"), nullptr);
    const Seen seen = run(options, [&] {
        QDir().mkpath(path("config") + QStringLiteral("/kestrune"));
        put(config, "[Drawer]\nopenaddr=48F\n");
    });
    QVERIFY(seen.items.isEmpty());
    QCOMPARE(seen.toolTip, QStringLiteral("Settings file: %1 (in the configuration folder): not there yet; "
                                          "the first save creates it in UTF-8")
                               .arg(config));
    // The tooltip follows the file: the first save creates it.
    QCOMPARE(seen.toolTipOnHover,
             QStringLiteral("Settings file: %1 (in the configuration folder): UTF-8 (ASCII only)").arg(config));
}

void SettingsFileTest::theWorkingFolderFileFirst()
{
    put(path("work/cashdrawer.ini"), big5File());
    StartOptions options;
    options.codePage = *ini::chooseCodePage(std::nullopt, QString(), QStringLiteral("zh_TW.UTF-8"), nullptr);
    const Seen seen = run(options);
    QCOMPARE(seen.items, QStringList{QStringLiteral("\u9322\u7bb1")});
    QCOMPARE(seen.toolTip, QStringLiteral("Settings file: %1 (in the working folder): Big5 (code page 950), "
                                          "from the locale zh_TW.UTF-8; the file is not UTF-8")
                               .arg(path("work/cashdrawer.ini")));
}

void SettingsFileTest::settingsAndCodePageOptions()
{
    put(path("work/cashdrawer.ini"), "[Not this one]\n");
    put(path("big5.ini"), big5File());
    StartOptions options;
    options.settingsFile = path("big5.ini");
    options.codePage = *ini::chooseCodePage(QStringLiteral("950"), QString(), QStringLiteral("C"), nullptr);
    const Seen seen = run(options);
    QCOMPARE(seen.items, QStringList{QStringLiteral("\u9322\u7bb1")});
    QVERIFY2(seen.toolTip.contains(QStringLiteral("(given with --settings): Big5 (code page 950), from --codepage")),
             qPrintable(seen.toolTip));

    // Without the code page the same bytes are Windows-1252.
    options.codePage = *ini::chooseCodePage(std::nullopt, QString(), QStringLiteral("C"), nullptr);
    QCOMPARE(run(options).items, QStringList{QStringLiteral("\u00bf\u00fa\u00bd\x63")});
}

int main(int argc, char** argv)
{
    CKestruneApp app(argc, argv);
    SettingsFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_file_test.moc"
