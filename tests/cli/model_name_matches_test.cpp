// The names offered when a model name is not in the list: the same name in
// another case before anything else, then the nearest by typing mistakes.

#include "cli/ModelNameMatches.h"

#include <gtest/gtest.h>

using namespace kestrune::cli;

namespace {

QStringList names(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

const QStringList kList = names({"alpha", "Beta", "Generic 0x48F", "Generic 0x48E", "generic 0x48f", "Zeta"});

struct MatchCase {
    const char* given;
    std::vector<const char*> offered;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.given; }

class CloseModelNames : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CloseModelNames, Offered)
{
    EXPECT_EQ(closeModelNames(QString::fromUtf8(GetParam().given), kList), names(GetParam().offered));
}

INSTANTIATE_TEST_SUITE_P(Names, CloseModelNames, ::testing::Values(
    // Another case wins over a nearer spelling, and brings every such name.
    MatchCase{"GENERIC 0x48F", {"Generic 0x48F", "generic 0x48f"}},
    // Nearest first; equals in list order.
    MatchCase{"Generic 0x48D", {"Generic 0x48F", "Generic 0x48E", "generic 0x48f"}},
    MatchCase{"Gneeric 0x48E", {"Generic 0x48E", "Generic 0x48F", "generic 0x48f"}},
    MatchCase{"Bet", {"Beta"}},
    MatchCase{"zeat", {"Zeta"}},
    // A short name allows one mistake only.
    MatchCase{"Bxtx", {}},
    MatchCase{"gamma", {}},
    MatchCase{"", {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ModelNameHint, SaysWhereToSeeThemAll)
{
    EXPECT_EQ(modelNameHint(QStringLiteral("bet"), kList), QStringLiteral("Did you mean \"Beta\"? 'kestrunectl list' lists every model."));
    EXPECT_EQ(modelNameHint(QStringLiteral("Generic 0x48D"), kList),
              QStringLiteral("Did you mean \"Generic 0x48F\", \"Generic 0x48E\" or \"generic 0x48f\"? "
              "'kestrunectl list' lists every model."));
    const QString listAll = QStringLiteral("'kestrunectl list' lists every model.");
    EXPECT_EQ(modelNameHint(QStringLiteral("nothing like it"), kList), listAll);
    EXPECT_EQ(modelNameHint(QStringLiteral("x"), {}), listAll);
}

} // namespace
