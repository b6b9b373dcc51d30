// Where the settings file is: --settings, else ./cashdrawer.ini when it
// exists, else $XDG_CONFIG_HOME/kestrune/cashdrawer.ini, made with its folder
// by the first save; and the line that tells the user which file and how it
// reads. Every test has its own HOME, XDG_CONFIG_HOME and working folder.

#include "ini_test_support.h"
#include "FakeOutside.h"
#include "ScopedSettingsEnvironment.h"
#include "ShowingCore.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

// A scratch home, configuration base and working folder.
class SettingsLocationTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so m_scratch already exists when the
    // other three ask it for paths. The comma expression makes the working folder before
    // ScopedWorkingFolder receives it.
    SettingsLocationTest()
        : m_home("HOME", QFile::encodeName(m_scratch.path("home"))),
          m_config("XDG_CONFIG_HOME", QFile::encodeName(m_scratch.path("config"))),
          m_work((QDir().mkpath(m_scratch.path("work")), m_scratch.path("work")))
    {
        // Home is made here, but the configuration base is deliberately left unmade: later tests
        // check that it does not exist until the first save.
        QDir().mkpath(m_scratch.path("home"));
    }

    QString work(const char* name) const { return m_scratch.path("work") + u'/' + QString::fromUtf8(name); }
    QString configFile() const { return m_scratch.path("config") + u"/kestrune/cashdrawer.ini"_s; }

    // This has to stay the first member. The three below are initialised from its paths, and since
    // members are destroyed in reverse order it also outlives them.
    IniScratch m_scratch;
    ScopedEnv m_home;
    ScopedEnv m_config;
    ScopedWorkingFolder m_work;
};

// A cashdrawer.ini lies in the working folder, so the option has to beat a real candidate.
// other.ini is never created and comes back exactly as given: the search neither checks that it
// exists nor completes its path.
TEST_F(SettingsLocationTest, TheOptionComesFirst)
{
    putFileBytes(work("cashdrawer.ini"), "[A]\n");
    const SettingsLocation l = findSettingsFile(u"other.ini"_s);
    EXPECT_EQ(l.path, u"other.ini"_s);
    EXPECT_EQ(l.source, SettingsLocation::Source::Option);
    EXPECT_EQ(l.origin(), u"given with --settings"_s);
}

// The path stays relative, with its leading "./", so it names the right file only while the
// process keeps its working folder.
TEST_F(SettingsLocationTest, ThenTheWorkingFolderWhenItHasTheFile)
{
    putFileBytes(work("cashdrawer.ini"), "[A]\n");
    const SettingsLocation l = findSettingsFile();
    EXPECT_EQ(l.path, u"./cashdrawer.ini"_s);
    EXPECT_EQ(l.source, SettingsLocation::Source::WorkingFolder);
    EXPECT_EQ(l.origin(), u"in the working folder"_s);
}

// The link's target is never created. An existence check that follows links, as QFileInfo::exists
// does, would miss the dangling link and fall through to the configuration folder.
TEST_F(SettingsLocationTest, ALinkInTheWorkingFolderCountsEvenBeforeItsFileExists)
{
    ASSERT_EQ(::symlink("elsewhere.ini", QFile::encodeName(work("cashdrawer.ini")).constData()), 0);
    EXPECT_EQ(findSettingsFile().source, SettingsLocation::Source::WorkingFolder);
}

TEST_F(SettingsLocationTest, ElseTheConfigurationFolder)
{
    const SettingsLocation l = findSettingsFile();
    EXPECT_EQ(l.path, configFile());
    EXPECT_EQ(l.source, SettingsLocation::Source::ConfigFolder);
    EXPECT_EQ(l.origin(), u"in the configuration folder"_s);
    // Finding it makes nothing.
    EXPECT_FALSE(QFileInfo::exists(m_scratch.path("config")));
}

// Unset, empty and relative values of XDG_CONFIG_HOME all have to lead to $HOME/.config; only an
// absolute value counts.
TEST_F(SettingsLocationTest, TheConfigurationFolderIsUnderHomeWithoutAnAbsoluteXdgConfigHome)
{
    const QString home = m_scratch.path("home") + u"/.config/kestrune/cashdrawer.ini"_s;
    for (const std::optional<QByteArray>& value :
         {std::optional<QByteArray>(), std::optional<QByteArray>(""), std::optional<QByteArray>("relative/config")}) {
        // This hides the fixture's value for one round of the loop. An empty optional stands for
        // an unset variable, which is a different case from a variable set to nothing.
        ScopedEnv config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(configSettingsPath(), home) << (value ? value->constData() : "<unset>");
        EXPECT_EQ(findSettingsFile().path, home);
    }
}

using Session = CoreSession;

// The callback fills in the new model and returns true to go on with the save. The open port is
// non-zero because a save refuses open port 0, as system_ports_test.cpp shows.
bool addModel(ShowingCore& core, const QString& name)
{
    return core.addModel([&](DrawerModel& m) {
        m.name = name;
        m.openAddr = 0x48F;
        return true;
    });
}

// Loading a file that does not exist has to succeed with an empty table, otherwise a new user
// could never reach the first save.
TEST_F(SettingsLocationTest, TheFirstSaveMakesTheConfigurationFolderAndTheFile)
{
    const SettingsLocation l = findSettingsFile();
    {
        // The inner block ends this session before the second one starts, so what the second one
        // knows can only have come from the file.
        Session s;
        ASSERT_TRUE(s.core.loadModels(l.path));
        EXPECT_TRUE(s.core.table().names().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(m_scratch.path("config")));  // reading makes nothing
        ASSERT_TRUE(addModel(s.core, u"Drawer"_s)) << s.messages.details.join(u'|').toStdString();
    }
    // Neither level existed before, so the save had to make both the base and kestrune inside it.
    // Masking with 0777 drops the file-type bits and leaves the permissions, which have to admit
    // the owner alone.
    for (const QString& folder : {m_scratch.path("config"), m_scratch.path("config") + u"/kestrune"_s}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0) << folder.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
    }
    // The whole file is compared, so this fixes the order of the keys, the LF line ends, the zeros
    // written for fields nobody set, and the port as hexadecimal without a prefix.
    EXPECT_EQ(fileBytes(configFile()),
              QByteArray("[Drawer]\nGPIO=0\nopenaddr=48F\nopen1=0\nclose=0\nstatus=0\nstatusmask=0\nsleep=0\nopen2=0\n"));

    // The next start finds it there, and a second save adds to it.
    EXPECT_EQ(findSettingsFile().path, configFile());
    Session s;
    ASSERT_TRUE(s.core.loadModels(findSettingsFile().path));
    EXPECT_EQ(s.core.table().names(), QStringList{u"Drawer"_s});
    ASSERT_TRUE(addModel(s.core, u"Second"_s));
    // The model already in the file keeps its place and the new one goes after it.
    EXPECT_EQ(ini::readIniFile(configFile())->sectionNames(), (QStringList{u"Drawer"_s, u"Second"_s}));
}

// Loading tolerates the missing folder and only the save fails, with exactly one message. Folders
// are not made for a path the user typed, so a misspelt --settings does not leave a stray tree
// behind.
TEST_F(SettingsLocationTest, AFileNamedWithTheOptionNeedsItsFolder)
{
    const QString path = work("missing/cashdrawer.ini");
    Session s;
    ASSERT_TRUE(s.core.loadModels(findSettingsFile(path).path));
    EXPECT_FALSE(addModel(s.core, u"Drawer"_s));
    ASSERT_EQ(s.messages.details.size(), 1);
    EXPECT_TRUE(s.messages.details[0].startsWith(u"Cannot write "_s + path)) << s.messages.details[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("missing")));
}

// A plain file occupies the place of the configuration base, so kestrune cannot be made below it.
// Loading still succeeds, because a settings file that cannot be there yet counts as an empty one.
TEST_F(SettingsLocationTest, AConfigurationFolderThatCannotBeMadeIsReported)
{
    putFileBytes(m_scratch.path("config"), "a file, not a folder");
    Session s;
    ASSERT_TRUE(s.core.loadModels(findSettingsFile().path));
    EXPECT_FALSE(addModel(s.core, u"Drawer"_s));
    ASSERT_EQ(s.messages.details.size(), 1);
    EXPECT_EQ(s.messages.details[0],
              u"Cannot create the folder "_s + m_scratch.path("config") + u"/kestrune: Not a directory"_s);
}

// For a path elsewhere the call returns true without making anything, which leaves a missing
// folder to be reported by the write itself. Calling it again on a finished folder is also a
// success, so each save may call it.
TEST_F(SettingsLocationTest, PreparingTouchesOnlyTheConfigurationFolder)
{
    EXPECT_TRUE(prepareSettingsFolder(work("elsewhere/cashdrawer.ini")));
    EXPECT_FALSE(QFileInfo::exists(work("elsewhere")));
    EXPECT_TRUE(prepareSettingsFolder(configFile()));
    EXPECT_TRUE(QFileInfo(m_scratch.path("config") + u"/kestrune"_s).isDir());
    EXPECT_TRUE(prepareSettingsFolder(configFile()));  // already there
}

// --- What the user is told --------------------------------------------------------

ini::CodePageChoice fromLocale(const char* locale)
{
    // No option is passed, so the locale decides. The result is dereferenced unchecked: use only
    // locales for which a choice is made.
    return *ini::chooseCodePage(std::nullopt, QString(), QString::fromLatin1(locale), nullptr);
}

// The locale is held at C, so that a code page such as 950 or GBK can only have come from the
// option.
ini::CodePageChoice fromOption(const char* name)
{
    return *ini::chooseCodePage(QString::fromLatin1(name), QString(), u"C"_s, nullptr);
}

// The helper rewrites the same file before each description, so the cases run in sequence, and the
// last content written is still on disk when the second half of the test begins.
TEST_F(SettingsLocationTest, TheLineSaysWhichFileAndHowItReads)
{
    // The location holds "./cashdrawer.ini", but the line shown to the user carries the full path
    // of the working folder.
    const QString where = m_scratch.path("work") + u"/cashdrawer.ini (in the working folder): "_s;
    const SettingsLocation local{u"./cashdrawer.ini"_s, SettingsLocation::Source::WorkingFolder};
    const auto line = [&](const QByteArray& bytes, const ini::CodePageChoice& choice) {
        putFileBytes(work("cashdrawer.ini"), bytes);
        return describeSettingsFile(local, choice);
    };
    const ini::CodePageChoice taiwan = fromLocale("zh_TW.UTF-8");
    // BF cannot begin a UTF-8 sequence, so the file is not UTF-8 and the locale's code page
    // applies.
    EXPECT_EQ(line("[\xbf\xfa\xbd\x63]\r\n", taiwan),
              where + u"Big5 (code page 950), from the locale zh_TW.UTF-8; the file is not UTF-8"_s);
    // The same bytes under C fall back to windows-1252. Because they also fit several East Asian
    // code pages, the line has to name those and point to --codepage.
    EXPECT_EQ(line("[\xbf\xfa\xbd\x63]\r\n", fromLocale("C")).toStdString(),
              (where + u"windows-1252, from the locale C; the file is not UTF-8; its bytes outside ASCII read "
                      u"cleanly as Big5 (code page 950), GBK (code page 936), Shift-JIS (code page 932) or windows-949, "
                      u"but were read as windows-1252 (give the code page with --codepage)"_s).toStdString());
    // ASCII reads alike in all these encodings. With only a locale the file is called UTF-8, while
    // a code page given by option stays in force for text added later, hence "so far" in the next
    // case.
    EXPECT_EQ(line("[A]\n", taiwan), where + u"UTF-8 (ASCII only)"_s);
    EXPECT_EQ(line("[A]\n", fromOption("950")),
              where + u"Big5 (code page 950), from --codepage; ASCII only so far"_s);
    // Valid UTF-8 with characters outside ASCII wins even over an explicit --codepage.
    EXPECT_EQ(line(u"[\u9322\u7bb1]\n"_s.toUtf8(), fromOption("950")), where + u"UTF-8"_s);
    EXPECT_EQ(line("\xef\xbb\xbf[A]\n", taiwan), where + u"UTF-8 with a byte-order mark"_s);
    // The length is given because the literal contains zero bytes; without it QByteArray would
    // stop after three bytes, at the first zero.
    EXPECT_EQ(line(QByteArray("\xff\xfe[\0A\0]\0", 8), taiwan), where + u"UTF-16LE with a byte-order mark"_s);

    const SettingsLocation config = findSettingsFile();
    ASSERT_EQ(config.source, SettingsLocation::Source::WorkingFolder);  // the file above is there
    ::unlink(QFile::encodeName(work("cashdrawer.ini")).constData());
    const SettingsLocation missing = findSettingsFile();
    EXPECT_EQ(describeSettingsFile(missing, taiwan),
              configFile() + u" (in the configuration folder): not there yet; the first save creates it in UTF-8"_s);
    // For a file still to be created only the option changes the encoding: the Taiwanese locale
    // above gave UTF-8, not Big5.
    EXPECT_EQ(describeSettingsFile(missing, fromOption("GBK")),
              configFile()
                  + u" (in the configuration folder): not there yet; the first save creates it in "
                    u"GBK (code page 936), from --codepage"_s);
}

} // namespace
