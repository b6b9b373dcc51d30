// The model list: sorted without regard to case whatever the order of
// adding, names equal but for case in the order they came, and a selection
// that stays on its item when more are added.

#include "model/ModelList.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

TEST(SortedModelList, SortsWithoutRegardToCaseKeepingTiesInAddingOrder)
{
    SortedModelList list;
    for (const char16_t* name : {u"zeta", u"Beta", u"alpha", u"BETA", u"Alpha", u"beta"})
        list.addItem(QString::fromUtf16(name));
    EXPECT_EQ(list.items(), (QStringList{u"alpha"_qs, u"Alpha"_qs, u"Beta"_qs, u"BETA"_qs, u"beta"_qs, u"zeta"_qs}));
    EXPECT_EQ(list.selectedText(), std::nullopt);
}

TEST(SortedModelList, SelectionStaysOnItsItemWhenItemsAreAdded)
{
    SortedModelList list;
    list.addItem(u"M"_qs);
    list.addItem(u"Z"_qs);
    list.selectPosition(0);
    list.addItem(u"A"_qs);  // sorts before the selected item
    list.addItem(u"m"_qs);  // equal but for case: after it
    EXPECT_EQ(list.items(), (QStringList{u"A"_qs, u"M"_qs, u"m"_qs, u"Z"_qs}));
    EXPECT_EQ(list.selectedText(), u"M"_qs);
    list.selectPosition(7);  // out of range: no change
    EXPECT_EQ(list.selectedText(), u"M"_qs);
}

} // namespace
