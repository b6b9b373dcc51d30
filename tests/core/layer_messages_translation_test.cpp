// The messages of the lower layers (ports, model, settings, drawer) in the
// technician's language: with the Traditional or Simplified Chinese
// translators installed the Chinese text comes out, its arguments filled in
// (nested texts too), and without them the English is exactly as before.

#include "ScopedTranslations.h"
#include "WithApplication.h"

#include "drawer/DrawerCommands.h"
#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterScan.h"
#include "model/PulseLimit.h"
#include "model/SystemPorts.h"
#include "model/TypedValues.h"
#include "ports/DrawerBehaviourText.h"
#include "ports/PortAccess.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/IniNames.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrune {
namespace {

// A model with an ordinary port and a pulse of 100 ms, well under the 10000 ms limit. Cases change
// one field of it, so the message they get comes from that field.
DrawerModel alpha()
{
    DrawerModel m;
    m.name = QStringLiteral("Alpha");
    m.openAddr = 0x48F;
    m.sleepMs = 100;
    return m;
}

// make is a function and not a finished text, because a message is translated at the moment it is
// built. expectAll calls it after the translators are in place, once per language.
struct MessageCase {
    const char* what;
    std::function<QString()> make;
    const char* english;
    const char* zhTW;
    const char* zhCN;
};

// This table is built during static initialization, before any test runs. The calls therefore sit
// inside lambdas; a message built directly here would be fixed before a translator could be
// installed.
const MessageCase kCases[] = {
    {"port start failure", [] { return describe(PortStartFailure::UnsupportedCpu); },
     "This machine is not an x86 PC: it has no I/O ports. Use --simulate to try the program.",
     "這台機器不是 x86 PC：它沒有 I/O 連接埠。可用 --simulate 試用程式。",
     "这台机器不是 x86 PC：它没有 I/O 端口。可用 --simulate 试用程序。"},
    {"simulated drawer item",
     [] {
         std::string error;
         // The return value is ignored, as only the error text matters. It comes as a std::string,
         // which fromStdString decodes as UTF-8, so Chinese text survives the way back.
         parseDrawerBehaviour("open-ms=x", error);
         return QString::fromStdString(error);
     },
     "--simulate-drawer: open-ms=x needs whole milliseconds, 0 or more",
     "--simulate-drawer：open-ms=x 需要 0 以上的整數毫秒",
     "--simulate-drawer：open-ms=x 需要 0 或以上的整数毫秒"},
    {"pulse over the limit, a length inside the sentence",
     [] {
         DrawerModel m = alpha();
         // The cast wraps -5 to 4294967296 - 5 = 4294967291. The message has to show both numbers:
         // the signed one and the one the limit is checked against.
         m.sleepMs = static_cast<std::uint32_t>(-5);
         return pulseRefusedText(m);
     },
     "The model \"Alpha\" has a pulse of -5 ms (taken as 4294967291 ms), longer than the limit of 10000 ms: "
     "the drawer was not opened.",
     "型號「Alpha」的脈衝為 -5 毫秒（視為 4294967291 毫秒），超過上限 10000 毫秒：錢箱未開啟。",
     "型号“Alpha”的脉冲为 -5 毫秒（按 4294967291 毫秒计），超过上限 10000 毫秒：钱箱未打开。"},
    {"field title translated, key kept",
     [] { return typedValueRefusal(*findModelField(u"openaddr"), QStringLiteral("xyz")); },
     "Open Address (openaddr): \"xyz\" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), with or "
     "without 0x.",
     "開箱位址（openaddr）：不接受「xyz」；請輸入 1 到 4 位十六進位數字（0 到 FFFF），可加或不加 0x。",
     "开箱地址（openaddr）：不接受“xyz”；请输入 1 到 4 位十六进制数字（0 到 FFFF），可带或不带 0x。"},
    {"system port, owner from the table",
     [] {
         DrawerModel m = alpha();
         // 0x64 is the last address of the range 0060-0064 named in the message, so this case also
         // covers the upper end of that range.
         m.openAddr = 0x64;
         return modelPortProblem(m, PortUse::Pulse, false).value().message;
     },
     "The model \"Alpha\" has a system port as its open port: 0x0064 is a system port (keyboard controller and "
     "system port B, 0060-0064).",
     "型號「Alpha」的開箱位址是系統連接埠：0x0064 是系統連接埠（鍵盤控制器與系統連接埠 B，0060-0064）。",
     "型号“Alpha”的开箱地址是系统端口：0x0064 是系统端口（键盘控制器和系统端口 B，0060-0064）。"},
    {"settings value check", [] { return ini::checkValue(QStringLiteral("a\nb")); },
     "the value contains a line break", "值含有換行", "值含有换行符"},
    {"where the settings file was found",
     [] { return SettingsLocation{QStringLiteral("x.ini"), SettingsLocation::Source::ConfigFolder}.origin(); },
     "in the configuration folder", "位於設定資料夾", "位于配置目录"},
    {"status answer", [] { return statusText(true); }, "Status: Open", "狀態：開啟", "状态：已打开"},
    {"printer group hint, the path twice", [] { return deviceGroupHint(QStringLiteral("/nonexistent/lp9")); },
     "Check who may use /nonexistent/lp9 (ls -l /nonexistent/lp9).",
     "請檢查誰可以使用 /nonexistent/lp9（ls -l /nonexistent/lp9）。",
     "请检查谁可以使用 /nonexistent/lp9（ls -l /nonexistent/lp9）。"},
    {"printer kind shown", [] { return printerKindText(QStringLiteral("USB serial")); },
     "USB serial", "USB 序列埠", "USB 串口"},
};

// Runs the same table for each language; the tests differ only in the language name and the column
// of MessageCase they compare with.
class LayerMessages : public test::WithApplication<::testing::Test> {
protected:
    // Every case in one language (nullptr: no translators, English).
    static void expectAll(const char* language, const char* MessageCase::*expected)
    {
        // Declared outside the if so that the translations object lives until the loop below is
        // done. Left empty for English.
        std::unique_ptr<test::ScopedTranslations> chinese;
        if (language) {
            chinese = std::make_unique<test::ScopedTranslations>(QString::fromLatin1(language));
            // Without this stop, translations that failed to load would show up as one mismatch
            // per case instead of one clear failure. The ASSERT is also why this function returns
            // void.
            ASSERT_TRUE(chinese->loaded()) << language;
        }
        // The pointer to member picks the language column. EXPECT lets the loop go on, so one run
        // lists every message that differs, each labelled with its language and case.
        for (const MessageCase& c : kCases)
            EXPECT_EQ(c.make(), QString::fromUtf8(c.*expected)) << (language ? language : "en") << ": " << c.what;
    }
};

// The null language skips the translators altogether, so this checks the source texts themselves.
TEST_F(LayerMessages, EnglishWithoutTranslators)
{
    expectAll(nullptr, &MessageCase::english);
}

TEST_F(LayerMessages, TraditionalChinese)
{
    expectAll("zh_TW", &MessageCase::zhTW);
}

// Traditional and Simplified texts differ in wording too, for example in the term for a port, so
// falling back to the other Chinese translation would fail here.
TEST_F(LayerMessages, SimplifiedChinese)
{
    expectAll("zh_CN", &MessageCase::zhCN);
}

} // namespace
} // namespace kestrune
