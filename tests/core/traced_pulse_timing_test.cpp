// A traced pulse is as long as an untraced one: the close value is due
// sleepMs after the clock reading taken the moment the open value is out,
// before the trace line is formatted, written and flushed.

#include "drawer/DrawerCommands.h"
#include "ports/TracingPortAccess.h"
#include "FakeOutside.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// A trace device that takes its time over every line, as a flush to a slow
// disk does, on the fake clock.
class SlowTraceDevice final : public QBuffer {
public:
    SlowTraceDevice(FakeClock& clock, std::chrono::milliseconds perLine) : m_clock(clock), m_perLine(perLine)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        m_clock.now += m_perLine;
        return QBuffer::writeData(data, len);
    }

private:
    FakeClock& m_clock;
    std::chrono::milliseconds m_perLine;
};

TEST(TracedPulseTiming, TraceWorkAfterTheOpenWriteDoesNotLengthenThePulse)
{
    for (const int traceMs : {0, 3, 30}) {
        FakeClock clock;
        SimulatedPortAccess bus(clock.function());
        SlowTraceDevice device(clock, std::chrono::milliseconds(traceMs));
        TraceSink sink(device);
        TracingPortAccess traced(bus, sink);
        int monitorCalls = 0;
        traced.addObserver([&](const PortAccessRecord&) {
            ++monitorCalls;
            clock.now += std::chrono::milliseconds(traceMs);  // a slow monitor, too
        });
        FakeWait wait(&clock);
        ModelTable table;
        SortedModelList list;
        DrawerCommands commands(table, list, traced, wait);
        DrawerModel m;
        m.openAddr = 0x48F;
        m.open1Value = 1;
        m.sleepMs = 200;
        ASSERT_TRUE(commands.pulse(m, m.open1Value));

        const auto records = bus.records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].at - records[0].at, std::chrono::milliseconds(200)) << traceMs << " ms per line";
        // The monitor is told at once; the trace line waits for the close
        // (the device is no regular file), so only the monitor's time comes
        // before the wait.
        EXPECT_EQ(wait.waits, std::vector<std::uint32_t>{static_cast<std::uint32_t>(200 - traceMs)});
        EXPECT_EQ(monitorCalls, 2);
        EXPECT_EQ(device.data().count('\n'), 2);
    }
}

} // namespace
