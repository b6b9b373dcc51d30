#pragma once
// Numbers as text, with the exact rules of the settings file and of the
// property dialog. These differ from what strtoul/QString::toUInt do (prefix
// handling, what a trailing non-digit means, overflow), so they are written
// out here.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kestrune {

// The dialog's "%x" scan: leading white space skipped, an optional sign, an
// optional 0x/0X prefix, then hexadecimal digits up to the first other
// character. nullopt when no digit is read. A minus sign negates modulo 2^32;
// digits beyond 32 bits keep the low 32 bits.
std::optional<std::uint32_t> scanHex(QStringView text);

// The dialog's "%d" scan: as scanHex, but decimal and with no prefix.
std::optional<std::uint32_t> scanDec(QStringView text);

// An unsigned count (a serial speed, an off-time): leading white space
// skipped, an optional "+", decimal digits up to the first other character.
// nullopt when no digit is read or the number is negative; beyond 32 bits
// gives 0xFFFFFFFF. The settings file and the dialog read these alike.
std::optional<std::uint32_t> scanUnsigned(QStringView text);

// A numeric key of the settings file (base 16 or 10): only the first 64
// characters count; white space skipped, optional sign (minus negates modulo
// 2^32), for base 16 an optional 0x/0X prefix, then digits. No digits give 0;
// a number beyond 32 bits gives 0xFFFFFFFF.
std::uint32_t settingNumber(QStringView value, int base);

// The decimal reading of a flag value: like settingNumber base 10 but signed,
// and a number beyond 32 bits gives the extreme of its sign.
std::int32_t flagNumber(QStringView value);

// A number as a person must type it: blanks at both ends allowed, then for
// base 16 an optional 0x/0X and 1 to 4 hexadecimal digits, for base 10
// decimal digits; nothing else (no sign, no other character). nullopt
// otherwise. A decimal number beyond 32 bits gives 2^32.
std::optional<std::uint64_t> strictNumber(QStringView text, int base);

// "%X" of a 16-bit field: upper-case hex, no prefix, no leading zeros.
QString hexUpper(std::uint16_t v);
// The dialog's lower-case form of the same.
QString hexLower(std::uint16_t v);
// "%d" of the pulse length: the 32 bits read as signed.
QString signedDecimal(std::uint32_t v);
// An unsigned count in decimal.
QString unsignedDecimal(std::uint32_t v);

} // namespace kestrune
