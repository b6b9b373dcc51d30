// Every kind of change to a settings file (replace, edit in place, even one
// that keeps size and modification time) is seen by the next read, and a
// read snapshot opens the file once however often it reads.

#include "FileOpenCounter.h"
#include "ini_test_support.h"
#include "settings/PrivateProfile.h"
#include "settings/ini/IniFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

class IniRereadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_scratch.path("cashdrawer.ini");
        putFileBytes(m_path, "[Model]\nPort=48F\n");
    }
    QString port() const { return readIniFile(m_path)->value(u"Model"_s, u"Port"_s).value_or(QString()); }

    IniScratch m_scratch;
    QString m_path;
};

TEST_F(IniRereadTest, ASnapshotReadsTheFileOnce)
{
    FileOpenCounter counter(m_path);
    ASSERT_TRUE(counter.watching());
    {
        const ReadSnapshot snapshot;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(port(), u"48F"_s);
            char16_t buffer[16];
            GetPrivateProfileStringW(u"Model"_s, u"Port"_s, QString(), buffer, 16, m_path);
            GetPrivateProfileSectionNamesW(buffer, 16, m_path);
        }
        EXPECT_EQ(counter.opens(), 1);
    }
    EXPECT_EQ(port(), u"48F"_s);
    EXPECT_EQ(counter.opens(), 2);  // outside the snapshot every read looks again
}

TEST_F(IniRereadTest, ReplacedFileIsReadAgain)
{
    EXPECT_EQ(port(), u"48F"_s);
    const QString other = m_scratch.path("other.ini");
    putFileBytes(other, "[Model]\nPort=2E\n");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData()), 0);
    EXPECT_EQ(port(), u"2E"_s);
}

TEST_F(IniRereadTest, FileEditedInPlaceIsReadAgain)
{
    EXPECT_EQ(port(), u"48F"_s);
    putFileBytes(m_path, "[Model]\nPort=2E\n; longer now\n");
    EXPECT_EQ(port(), u"2E"_s);
}

// Same inode, same size, modification time put back: only the content (and
// the change time, which cannot be set) differ. Coarse file system clocks
// make this happen by accident when a file is edited twice in a moment.
TEST_F(IniRereadTest, SameSizeEditWithRestoredTimeIsReadAgain)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &before), 0);
    EXPECT_EQ(port(), u"48F"_s);

    putFileBytes(m_path, "[Model]\nPort=2EF\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_path).constData(), times, 0), 0);
    EXPECT_EQ(port(), u"2EF"_s);
}

TEST_F(IniRereadTest, WriteIsSeenByTheNextRead)
{
    EXPECT_EQ(port(), u"48F"_s);
    ASSERT_TRUE(writeIniValue(m_path, u"Model"_s, u"Port"_s, u"2E"_s));
    EXPECT_EQ(port(), u"2E"_s);
    ASSERT_TRUE(writeIniValue(m_path, u"model"_s, u"port"_s, u"3F"_s));
    EXPECT_EQ(port(), u"3F"_s);
}

TEST_F(IniRereadTest, DeletedFileReadsAsEmpty)
{
    EXPECT_EQ(port(), u"48F"_s);
    ASSERT_TRUE(QFile::remove(m_path));
    EXPECT_TRUE(readIniFile(m_path)->sectionNames().isEmpty());
}

} // namespace
