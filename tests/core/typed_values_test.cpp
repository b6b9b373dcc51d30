// What a person may type into the number fields, field kind by field kind:
// accepted texts store their value, refused ones name the field, the text and
// what is allowed, and nothing is stored. The file keeps its own, lenient
// reading (number_text_test, load_models_test).

#include "model/PropertyFields.h"
#include "model/TypedValues.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// One text typed into one field; key is what findModelField looks the field up by, and refusal
// holds the complete message, not a part of it.
struct TypedCase {
    const char* key;
    const char* typed;
    const char* refusal;  // nullptr: accepted
};

// The Hex, Decimal and GpioList suites below share this fixture, so a failure is named by suite
// and position counted from 0: Hex/.../7 is the typed text 48G. Inserting a case shifts the
// numbers after it.
class TypedValueTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedValueTest, AcceptedOrRefusedWithItsMessage)
{
    // An unknown key has to end the test here, because the field pointer is dereferenced right
    // after.
    const TypedCase& c = GetParam();
    const ModelField* field = findModelField(QLatin1String(c.key));
    ASSERT_NE(field, nullptr);
    // Acceptance is an empty string, and a refusal is compared word for word, so rewording a
    // message means changing these tables too.
    EXPECT_EQ(typedValueRefusal(*field, QString::fromUtf8(c.typed)),
              c.refusal ? QString::fromUtf8(c.refusal) : QString());
}

// The arguments are joined to their neighbours as adjacent string literals, so each must be a
// literal, not a variable. Title "Close Value", key "close" and text "1h" give a message that
// starts: Close Value (close): "1h" is not allowed.
#define HEX_REFUSED(title, key, text)                                                                       \
    TypedCase{key, text, title " (" key "): \"" text "\" is not allowed; type 1 to 4 hexadecimal digits (0 to " \
                         "FFFF), with or without 0x."}

// The limit of four counts digits, not size: 00001 is refused although its value is 1. Spaces
// around the number are accepted, but one inside it is not. The full-width case guards against a
// check that takes any Unicode digit.
INSTANTIATE_TEST_SUITE_P(Hex, TypedValueTest, ::testing::Values(
    TypedCase{"openaddr", "48F", nullptr},
    TypedCase{"openaddr", "0x48f", nullptr},
    TypedCase{"openaddr", "0X48F", nullptr},
    TypedCase{"openaddr", " 48F ", nullptr},
    TypedCase{"open1", "FFFF", nullptr},
    TypedCase{"open1", "0", nullptr},
    TypedCase{"open1", "", nullptr},  // empty: keeps the value it starts from
    HEX_REFUSED("Open Address", "openaddr", "48G"),
    HEX_REFUSED("Open Address", "openaddr", "zz"),
    HEX_REFUSED("Open Address", "openaddr", "0x"),
    HEX_REFUSED("Open Address", "openaddr", "4 8F"),
    HEX_REFUSED("Open Address", "openaddr", "-1"),
    HEX_REFUSED("Open Address", "openaddr", "+48F"),
    HEX_REFUSED("CashDrawer1 Value", "open1", "12345"),
    HEX_REFUSED("CashDrawer1 Value", "open1", "00001"),
    HEX_REFUSED("Close Value", "close", "1h"),
    HEX_REFUSED("Status Address", "status", "0x0x1"),
    HEX_REFUSED("Status Mask", "statusmask", "１０"),  // full-width digits
    HEX_REFUSED("CashDrawer2 Value", "open2", "2;")));

// Two wordings are kept apart here. A sleep that reads as a whole number but lies outside 0 to
// 10000 gets the short range message, while other refused texts get the one asking for digits
// only. So -5 is out of range, but -0 has a value in range and fails for its sign, and the twenty
// nines also get the digits message. For baud, a 0 below the minimum of 1 gets the digits message
// as well.
INSTANTIATE_TEST_SUITE_P(Decimal, TypedValueTest, ::testing::Values(
    TypedCase{"sleep", "200", nullptr},
    TypedCase{"sleep", "0", nullptr},
    TypedCase{"sleep", "10000", nullptr},
    TypedCase{"sleep", "010", nullptr},
    TypedCase{"sleep", "12abc",
              "Sleep (sleep): \"12abc\" is not allowed; type digits only, a number from 0 to 10000."},
    TypedCase{"sleep", "abc", "Sleep (sleep): \"abc\" is not allowed; type digits only, a number from 0 to 10000."},
    // A whole number out of range is said as the pulse limit says it.
    TypedCase{"sleep", "-5", "Sleep must be from 0 to 10000 ms; -5 is not."},
    TypedCase{"sleep", "10001", "Sleep must be from 0 to 10000 ms; 10001 is not."},
    TypedCase{"sleep", "4294967295", "Sleep must be from 0 to 10000 ms; -1 is not."},
    TypedCase{"sleep", "-0", "Sleep (sleep): \"-0\" is not allowed; type digits only, a number from 0 to 10000."},
    TypedCase{"sleep", "+5", "Sleep (sleep): \"+5\" is not allowed; type digits only, a number from 0 to 10000."},
    TypedCase{"sleep", "99999999999999999999",
              "Sleep (sleep): \"99999999999999999999\" is not allowed; type digits only, a number from 0 to "
              "10000."},
    TypedCase{"sleep", "0x10", "Sleep (sleep): \"0x10\" is not allowed; type digits only, a number from 0 to 10000."},
    TypedCase{"baud", "9600", nullptr},
    TypedCase{"baud", "0",
              "Speed (baud): \"0\" is not allowed; type digits only, a number from 1 to 4000000."},
    TypedCase{"baud", "9600bps",
              "Speed (baud): \"9600bps\" is not allowed; type digits only, a number from 1 to 4000000."},
    TypedCase{"pulseoff", "500", nullptr},
    TypedCase{"pulseoff", "5e2",
              "Pulse off (pulseoff): \"5e2\" is not allowed; type digits only, a number from 0 to 10000."}));

// Here the key is fixed and the reason varies; a reason that quotes an item must bring its own
// escaped quotes, as the one for 8G does.
#define LIST_REFUSED(text, why)                                                                    \
    TypedCase{"initGPIO", text, "GPIO initial. (initGPIO): \"" text "\" is not allowed; " why "; type " \
                                "port,value pairs of hexadecimal numbers of 1 to 4 digits each, such as "  \
                                "2E,87,2E,87."}

// A bad item is reported ahead of an odd count: "2E,87," splits into three items, yet the message
// is about the empty last one. Only when all items are good, as in "2E,87,2E", is the missing
// value named.
INSTANTIATE_TEST_SUITE_P(GpioList, TypedValueTest, ::testing::Values(
    TypedCase{"initGPIO", "2E,87,2E,87", nullptr},
    TypedCase{"initGPIO", " 2E , 0x87 ", nullptr},
    TypedCase{"initGPIO", "", nullptr},
    LIST_REFUSED("2E,87,2E", "the last port has no value"),
    LIST_REFUSED("2E,8G", "\"8G\" is not a hexadecimal number of 1 to 4 digits"),
    LIST_REFUSED("2E,,87,1", "an empty item is not a hexadecimal number of 1 to 4 digits"),
    LIST_REFUSED("2E,87,", "an empty item is not a hexadecimal number of 1 to 4 digits"),
    LIST_REFUSED("2E 87", "\"2E 87\" is not a hexadecimal number of 1 to 4 digits"),
    LIST_REFUSED("12345,1", "\"12345\" is not a hexadecimal number of 1 to 4 digits")));

// OK as a whole: the first refused field is named with its key, for the
// dialog to mark, and the record is not changed.
TEST(EntryRefusal, NamesTheFieldToCorrect)
{
    // The record is both the source of the texts shown and the first argument of the check, so the
    // test reads openAddr again afterwards to see that 48G left it at 0x48F.
    DrawerModel record;
    record.name = QStringLiteral("A");
    record.openAddr = 0x48F;
    record.sleepMs = 200;
    PropertyFields f = FillFromModel(record);
    f[u"openaddr"] = QStringLiteral("48G");
    const FieldRefusal r = entryRefusal(record, f);
    EXPECT_EQ(r.key, QStringLiteral("openaddr"));
    EXPECT_TRUE(r.message.startsWith(u"Open Address (openaddr): \"48G\""_qs)) << r.message.toStdString();
    EXPECT_EQ(record.openAddr, 0x48F);

    // Filled afresh, so that the refused address from above cannot be what is reported instead of
    // the name.
    f = FillFromModel(record);
    f.name = QStringLiteral("  ");
    // A name of spaces alone is refused with a message but no key, so an empty key does not mean
    // that the entry was accepted.
    EXPECT_EQ(entryRefusal(record, f).key, QString());
    EXPECT_EQ(entryRefusal(record, f).message, QString::fromUtf16(kEnterModelName));
}

TEST(EntryRefusal, OnlyFieldsThatOkStoresAreChecked)
{
    DrawerModel record;
    record.name = QStringLiteral("A");
    record.openAddr = 0x48F;
    PropertyFields f = FillFromModel(record);
    // Without GPIO the list is not stored, with it the drawer-2 value.
    f[u"initGPIO"] = QStringLiteral("2E,zz");
    // The refusal converts to bool and is true when something was refused; here the bad item zz
    // passes because the GPIO flag has not been set.
    EXPECT_FALSE(entryRefusal(record, f));
    f.setFlag(u"GPIO", true);
    EXPECT_EQ(entryRefusal(record, f).key, QStringLiteral("initGPIO"));
    // The list is made good before open2 is spoilt, so the acceptance below can only come from
    // open2 being skipped while GPIO is on.
    f[u"initGPIO"] = QStringLiteral("2E,87");
    f[u"open2"] = QStringLiteral("zz");
    EXPECT_FALSE(entryRefusal(record, f));
}

TEST(EntryRefusal, AValueShownFromTheFileIsNotTakenForTyping)
{
    // A model read from a file with a value the dialog would not take
    // (baud 0 on a port model): editing another field still saves.
    DrawerModel record;
    record.name = QStringLiteral("A");
    record.openAddr = 0x48F;
    record.baud = 0;
    PropertyFields f = FillFromModel(record);
    f[u"sleep"] = QStringLiteral("300");
    EXPECT_FALSE(entryRefusal(record, f));
    // The same text is refused by typedValueRefusal in the Decimal cases; it passes here because
    // it equals what FillFromModel shows for a baud of 0.
    f[u"baud"] = QStringLiteral("0");
    EXPECT_FALSE(entryRefusal(record, f)) << "unchanged from what is shown";
}

TEST(EntryRefusal, AddModeEmptyFieldsTakeTheSelectedModelsValues)
{
    DrawerModel selected;
    selected.name = QStringLiteral("Sel");
    selected.openAddr = 0x48F;
    selected.open1Value = 1;
    selected.sleepMs = 200;
    // Starts without FillFromModel, so only the name and open1 carry text and the other fields are
    // empty.
    PropertyFields typed;
    typed.name = QStringLiteral("New");
    typed[u"open1"] = QStringLiteral("2");
    ASSERT_FALSE(entryRefusal(selected, typed));
    // StoreFields writes into the model it is given, so it gets a copy that already holds the
    // selected values: the empty address and sleep fields leave 0x48F and 200 in place, while
    // open1 goes from 1 to 2.
    DrawerModel stored = selected;
    StoreFields(stored, typed);
    EXPECT_EQ(stored.name, QStringLiteral("New"));
    EXPECT_EQ(stored.openAddr, 0x48F);
    EXPECT_EQ(stored.open1Value, 2);
    EXPECT_EQ(stored.sleepMs, 200u);
}

} // namespace
