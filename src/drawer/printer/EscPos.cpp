/*
 * Chooses the bytes sent to a receipt printer: the model's own where its key parses to something,
 * else a default built here, with times turned into one-byte units.
 */
#include "drawer/printer/EscPos.h"

#include "model/ByteText.h"

#include <algorithm>

namespace kestrune::escpos {
namespace {

// The model's bytes, or the defaults when the key is empty (or unreadable,
// which the settings check refuses before anything is sent).
QByteArray bytesOr(const QString& text, const QByteArray& defaults)
{
    const std::optional<QByteArray> bytes = parseHexBytes(text);
    return bytes && !bytes->isEmpty() ? *bytes : defaults;
}

} // namespace

QByteArray defaultStatusQuery()
{
    return QByteArray("\x10\x04\x01", 3);
}

std::uint8_t pulseUnits(std::int64_t ms)
{
    // Rounds up: 5 ms gives (5 + 1) / 2 = 3 units. 600 ms gives 300, cut to 255 below.
    const std::int64_t units = ms <= 0 ? 1 : (ms + 1) / 2;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(units, 1, 255));
}

QByteArray defaultKick(int drawer, std::uint32_t sleepMs, std::uint32_t pulseOffMs)
{
    // The cast makes a sleepMs of 0xFFFFFFFF -1, hence 1 unit; pulseOffMs stays unsigned, so the
    // same value gives 255.
    const char kick[] = {
        0x1B, 0x70, static_cast<char>(drawer == 2 ? 1 : 0),
        static_cast<char>(pulseUnits(static_cast<std::int32_t>(sleepMs))),
        static_cast<char>(pulseUnits(pulseOffMs)),
    };
    return QByteArray(kick, sizeof kick);
}

bool isStatusByte(std::uint8_t byte)
{
    // 0x16 passes, as 0x16 & 0x93 is 0x12; 0x00 does not.
    return (byte & kStatusFixedMask) == kStatusFixedBits;
}

bool isRealTimeStatusQuery(const QByteArray& query)
{
    return query.size() == 3 && query[0] == '\x10' && query[1] == '\x04';
}

QByteArray kickBytes(const DrawerModel& model, int drawer)
{
    return bytesOr(drawer == 2 ? model.kick2 : model.kick1, defaultKick(drawer, model.sleepMs, model.pulseOffMs));
}

QByteArray statusQueryBytes(const DrawerModel& model)
{
    return bytesOr(model.statusQuery, defaultStatusQuery());
}

} // namespace kestrune::escpos
