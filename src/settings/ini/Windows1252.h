#pragma once
// Windows-1252, the "ANSI" code page in which settings files written on
// Western-European Windows systems are usually stored.

#include <optional>

namespace kestrune::ini {

// The character a byte stands for. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same number, as Windows does, so every byte decodes and encodes back to
// itself.
char16_t decodeWindows1252(unsigned char byte);

// The byte for a character, or nothing when the code page has no such character.
std::optional<unsigned char> encodeWindows1252(char16_t ch);

} // namespace kestrune::ini
