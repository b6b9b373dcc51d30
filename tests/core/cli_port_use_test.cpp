// kestrunectl takes port access only for the commands that drive ports: the
// settings commands run where port access cannot start at all, and never
// even try to start it.

#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "core/PortStack.h"
#include "model/DrawerModel.h"
#include "TempSettings.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::cli;
using namespace kestrune::testing;

namespace {

// Each case runs one command line through the parser and runCommandLine on a simulated PortStack
// that is set to fail its start. The stack's start count then tells whether the command tried to
// start port access, and the outcome and output tell how it ended. A separate test checks that a
// sleep outside the limits is refused and leaves the settings file as it was.
struct PortUseCase {
    std::vector<std::string> args;  // after the options
    bool usesPorts;
    const char* out;  // standard output when port access fails
};

// GoogleTest finds this overload by its name and uses it to print the parameter. It needs at least
// one argument in the case.
void PrintTo(const PortUseCase& c, std::ostream* os)
{
    *os << c.args.front();
}

class CliPortUseTest : public ::testing::TestWithParam<PortUseCase> {};

TEST_P(CliPortUseTest, OnlyPortCommandsStartPortAccess)
{
    const PortUseCase& c = GetParam();
    // Zeta stands before Alpha here, yet "list" is expected to print Alpha first, so the output is
    // sorted and not in file order.
    TempSettings file("[Zeta]\nopenaddr=48F\nsleep=100\n[Alpha]\nopenaddr=378\nsleep=200\n");
    std::vector<std::string> args{"--simulate", "--settings", file.path().toStdString()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ParsedCommandLine parsed = parseCommandLine(args);
    const auto* options = std::get_if<CliOptions>(&parsed);
    // Stops here if the line did not parse into options, since the pointer is dereferenced below.
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(commandUsesPorts(options->command), c.usesPorts);

    // A machine where port access cannot start.
    PortStack stack(true);
    // Must be set before the command runs, because the start is tried inside runCommandLine.
    stack.simulated()->failStartWith(PortStartFailure::NoKernelSupport);
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const CliOutcome outcome = runCommandLine(*options, out, err, stack);
    if (c.usesPorts) {
        EXPECT_EQ(outcome, CliOutcome::Refused);
        EXPECT_TRUE(err.data().startsWith("IO initialize fail")) << err.data().toStdString();
        // Exactly one attempt: a failed start is not tried again.
        EXPECT_EQ(stack.simulated()->startCount(), 1);
    } else {
        EXPECT_EQ(outcome, CliOutcome::Done) << err.data().toStdString();
        EXPECT_EQ(out.data().toStdString(), c.out);
        EXPECT_EQ(stack.simulated()->startCount(), 0) << "port access was tried";
    }
    // Holds for both kinds of command: no read or write reached the simulated bus.
    EXPECT_TRUE(stack.simulated()->records().empty());
}

// "show" prints keys the file lacks as well: for Zeta only openaddr and sleep are set, so the
// other numbers appear as 0 and initGPIO is empty.
INSTANTIATE_TEST_SUITE_P(Commands, CliPortUseTest, ::testing::Values(
    PortUseCase{{"list"}, false, "Alpha\nZeta\n"},
    PortUseCase{{"--model", "Zeta", "show"}, false,
                "[Zeta]\nGPIO=0\nopenaddr=48F\nopen1=0\nclose=0\nstatus=0\nstatusmask=0\nsleep=100\nopen2=0\n"
                "initGPIO=\n"},
    PortUseCase{{"add", "Beta", "sleep=50"}, false, ""},
    PortUseCase{{"set", "sleep=300"}, false, ""},
    PortUseCase{{"remove", "Zeta"}, false, "The model \"Zeta\" was removed.\n"},
    PortUseCase{{"rename", "Zeta", "Eta"}, false, "The model \"Zeta\" was renamed to \"Eta\".\n"},
    PortUseCase{{"open", "1"}, true, ""},
    PortUseCase{{"status"}, true, ""},
    PortUseCase{{"open-port"}, true, ""},
    PortUseCase{{"wait-close", "--timeout", "0"}, true, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CliPortUse, ASettingsCommandRefusesALongerPulse)
{
    TempSettings file("[A]\nopenaddr=48F\nsleep=100\n");
    // 10001 is one above the upper limit and -5 lies below the lower one.
    for (const char* sleep : {"sleep=10001", "sleep=-5"}) {
        const ParsedCommandLine parsed =
            parseCommandLine({"--simulate", "--settings", file.path().toStdString(), "set", sleep});
        PortStack stack(true);
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        EXPECT_EQ(runCommandLine(std::get<CliOptions>(parsed), out, err, stack), CliOutcome::Refused);
        EXPECT_TRUE(err.data().startsWith("Sleep must be from 0 to 10000 ms;")) << err.data().toStdString();
        // Both rounds share this file, so the refusal has to come before anything is written.
        EXPECT_EQ(file.bytes(), QByteArray("[A]\nopenaddr=48F\nsleep=100\n"));
    }
}

} // namespace
