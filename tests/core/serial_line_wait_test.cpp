// A watch of a serial drawer's switch waits for the status line through the
// watch's link where the link can (TIOCMIWAIT on a real port): a change
// ends the interval at once, a stop ends the wait, and a link that cannot
// wait leaves the interval to the injected wait. The link here stands in
// for a port whose line changes when the test says; the wait and the
// clock the check counts on are fakes. The signal timer that cuts the
// real ioctl short is tried on a read that nothing else would end.

#include "core/DrawerTest.h"
#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "drawer/printer/ThreadSignalTimer.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include <pthread.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;

namespace {

// What the port does while it is waited on.
struct LineScript {
    bool canWait = true;
    int changeAtWait = 1;       // the RI drops during this wait (from 1); 0: at the second read
    bool stopAtFirstWait = false;
    int waits = 0;
    int reads = 0;
    ModemLineSet lines = lineBit(ModemLine::Ri);
    std::vector<bool> keptWaiting{};  // what keepWaiting() said, once per wait
    bool stopped = false;
};

class ScriptedLink final : public PrinterLink {
public:
    explicit ScriptedLink(LineScript& script) : m_script(script) {}
    LinkStatus send(const QByteArray&, Deadline) override { return LinkStatus::failed(u"no bytes here"_qs); }
    LinkStatus receive(std::uint8_t&, Deadline) override { return LinkStatus::failed(u"no bytes here"_qs); }
    void dropStaleInput(Deadline) override {}
    LinkStatus setModemLine(ModemLine, bool) override { return LinkStatus::done(); }
    LinkStatus readModemLines(ModemLineSet& high) override
    {
        if (++m_script.reads == 2 && m_script.changeAtWait == 0)
            m_script.lines = 0;
        high = m_script.lines;
        return LinkStatus::done();
    }
    LinkStatus waitForLineChange(ModemLineSet lines, Deadline, const std::function<bool()>& keepWaiting,
                                 LineWait& result) override
    {
        EXPECT_EQ(lines, lineBit(ModemLine::Ri)) << "the model's status line is the one waited on";
        if (!m_script.canWait) {
            result = LineWait::Unsupported;
            return LinkStatus::done();
        }
        ++m_script.waits;
        if (m_script.stopAtFirstWait)
            m_script.stopped = true;
        m_script.keptWaiting.push_back(keepWaiting());
        if (m_script.waits == m_script.changeAtWait) {
            m_script.lines = 0;
            result = LineWait::Changed;
        } else {
            result = LineWait::Passed;
        }
        return LinkStatus::done();
    }

private:
    LineScript& m_script;
};

class ScriptedLinks final : public PrinterLinkFactory {
public:
    explicit ScriptedLinks(LineScript& script) : m_script(script) {}
    LinkStatus open(const PrinterEndpoint&, Deadline, std::unique_ptr<PrinterLink>& link) override
    {
        ++opens;
        link = std::make_unique<ScriptedLink>(m_script);
        return LinkStatus::done();
    }
    int opens = 0;

private:
    LineScript& m_script;
};

struct WatchCase {
    const char* title;
    LineScript script;
    CloseCheck::Outcome outcome;
    std::vector<std::uint32_t> fakeWaits;  // what the injected wait was asked for
    int linkWaits;
    std::vector<bool> keptWaiting;
};

class SerialLineWaitTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(SerialLineWaitTest, WaitClosedWaitsOnTheStatusLine)
{
    const WatchCase& c = GetParam();
    LineScript script = c.script;
    ScriptedLinks links(script);
    PortStack stack(true);
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, stack.ports(), wait);
    commands.setPrinterLinks(&links);
    DrawerModel model;
    model.name = u"Till"_qs;
    model.connection = u"serial"_qs;
    model.device = u"/dev/ttyS1"_qs;
    model.statusLine = u"ri"_qs;
    table.setLoaded(0, model.name, model);
    list.addItem(model.name);
    list.selectPosition(0);

    // An interval far longer than the test may take: only a wait on the
    // line (or the fake wait) ends it.
    DrawerTest test(commands, wait, steadyClock(), [&script] { return script.stopped; });
    const CloseCheck check = test.waitClosed(0ns, 60s, 30000);
    EXPECT_EQ(check.outcome, c.outcome) << c.title << ": " << check.failure.message.toStdString();
    EXPECT_EQ(wait.waits, c.fakeWaits) << c.title;
    EXPECT_EQ(script.waits, c.linkWaits) << c.title;
    EXPECT_EQ(script.keptWaiting, c.keptWaiting) << c.title;
    EXPECT_EQ(links.opens, 1) << c.title << ": one link for the whole watch";
}

INSTANTIATE_TEST_SUITE_P(Watch, SerialLineWaitTest, ::testing::Values(
    // The line drops during the first wait: read again at once. The
    // injected wait is only asked whether a stop or a cancel came (0 ms),
    // by keepWaiting and once the wait is over.
    WatchCase{"a change ends the interval", LineScript{}, CloseCheck::Outcome::Closed, {0, 0}, 1, {true}},
    // Waits that pass without a change (the interval's end) read again,
    // and the third sees it.
    WatchCase{"until the change", LineScript{.changeAtWait = 3}, CloseCheck::Outcome::Closed, {0, 0, 0, 0, 0, 0}, 3,
              {true, true, true}},
    // A link that cannot wait: the interval is the injected wait's.
    WatchCase{"a link that cannot wait", LineScript{.canWait = false, .changeAtWait = 0},
              CloseCheck::Outcome::Closed, {30000}, 0, {}},
    // A stop during the wait: keepWaiting says so, and the watch ends.
    WatchCase{"a stop", LineScript{.changeAtWait = 9, .stopAtFirstWait = true}, CloseCheck::Outcome::Interrupted,
              {}, 1, {false}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The timer's signal ends a read nothing else would end, at its first time
// and again at each repeat; once the timer is gone no signal is left
// pending and the thread's signal mask is what it was.
TEST(ThreadSignalTimer, CutsShortABlockingCallAndLeavesNothingBehind)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    sigset_t before{};
    ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
    {
        const auto start = std::chrono::steady_clock::now();
        const ThreadSignalTimer timer(30ms, 20ms);
        ASSERT_TRUE(timer.armed());
        char byte = 0;
        for (int i = 0; i < 2; ++i) {
            errno = 0;
            EXPECT_EQ(::read(pipeFds[0], &byte, 1), -1);
            EXPECT_EQ(errno, EINTR) << "read " << i;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, 45ms) << "the first signal at 30 ms, the next 20 ms later";
        EXPECT_LT(took, 5s) << "a generous bound for a loaded machine";
    }
    sigset_t pending{};
    ::sigpending(&pending);
    sigset_t after{};
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    for (int sig = 1; sig < SIGRTMAX; ++sig) {
        EXPECT_FALSE(::sigismember(&pending, sig)) << sig;
        EXPECT_EQ(::sigismember(&after, sig), ::sigismember(&before, sig)) << sig;
    }
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

} // namespace
