// The number readers: the dialog's "%x"/"%d" scans (scanHex, scanDec) and
// the settings file's readers (settingNumber for base 16 and 10, flagNumber),
// each compared with a reference model of its rule (FuzzSupport.h), plus the
// round trips a save and a load make: a 16-bit field written as "%X" or shown
// as lower-case hex reads back as itself, and so does the pulse length
// written as signed decimal.
//
// Input: one mode byte (bit 0: the text is raw UTF-16 units, so Unicode white
// space and every other character can occur; else UTF-8), then the text.

#include "FuzzSupport.h"

#include "model/NumberText.h"

using namespace kestrune;
using namespace kestrune::fuzz;

namespace {

QString num(std::optional<std::uint32_t> v)
{
    return v ? QString::number(*v) : QStringLiteral("none");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QString> input = textInput(data, size);
    if (!input)
        return 0;
    const QString& text = *input;

    const auto hex = scanHex(text);
    FUZZ_CHECK(hex == ref::dialogScan(text, 16), shown(text) + u" -> "_s + num(hex));
    const auto dec = scanDec(text);
    FUZZ_CHECK(dec == ref::dialogScan(text, 10), shown(text) + u" -> "_s + num(dec));

    const std::uint32_t h = settingNumber(text, 16);
    FUZZ_CHECK(h == ref::settingNumber(text, 16), shown(text) + u" -> "_s + QString::number(h));
    const std::uint32_t d = settingNumber(text, 10);
    FUZZ_CHECK(d == ref::settingNumber(text, 10), shown(text) + u" -> "_s + QString::number(d));
    const std::int32_t f = flagNumber(text);
    FUZZ_CHECK(f == ref::flagNumber(text), shown(text) + u" -> "_s + QString::number(f));

    // Round trips of whatever number was read.
    const auto field = static_cast<std::uint16_t>(h);
    FUZZ_CHECK(settingNumber(hexUpper(field), 16) == field, hexUpper(field));
    FUZZ_CHECK(scanHex(hexLower(field)) == std::optional<std::uint32_t>(field), hexLower(field));
    FUZZ_CHECK(hexUpper(field).toLower() == hexLower(field), hexUpper(field));
    FUZZ_CHECK(settingNumber(signedDecimal(d), 10) == d, signedDecimal(d));
    FUZZ_CHECK(scanDec(signedDecimal(d)) == std::optional<std::uint32_t>(d), signedDecimal(d));
    FUZZ_CHECK(flagNumber(signedDecimal(d)) == static_cast<std::int32_t>(d), signedDecimal(d));
    return 0;
}
