// Identifiers and timestamps: random version-4 UUIDs and ISO-8601 UTC times with milliseconds.
#include "core/records/ids.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace vexlo::core::records {

std::string formatUuidV4(std::array<std::uint8_t, 16> bytes) {
  // Version nibble: the high four bits of byte 6 become 0100, so the third group always starts
  // with '4'.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // Variant: the top two bits of byte 8 become 10, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits, 36
    // characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

std::string newId() {
  std::array<quint32, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  std::array<std::uint8_t, 16> bytes{};
  // Byte i is byte i % 4 of word i / 4, lowest byte first; for example, byte 5 is bits 8 to 15 of
  // words[1].
  for (std::size_t i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> ((i % 4) * 8));
  return formatUuidV4(bytes);
}

std::optional<std::int64_t> epochMsFromSeconds(double seconds) {
  // Compared as doubles before any conversion: converting an out-of-range double is undefined.
  const double ms = std::round(seconds * 1000);
  // NaN and infinities stop at the isfinite test; rounding happens first, so the bounds are
  // checked on the value that is returned.
  if (!std::isfinite(ms) || ms < static_cast<double>(kEarliestInstantMs) || ms > static_cast<double>(kLatestInstantMs))
    return std::nullopt;
  return static_cast<std::int64_t>(ms);
}

std::string isoFromEpochMs(std::int64_t ms) {
  using namespace std::chrono;
  // The calendar arithmetic below overflows (and the year wraps) far outside the bounds.
  ms = std::clamp(ms, kEarliestInstantMs, kLatestInstantMs);
  const sys_time<milliseconds> tp{milliseconds{ms}};
  // floor, not truncation, so instants before the epoch fall on the previous day: -1 ms gives
  // 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(tp);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> time{tp - day};
  char buf[40];
  // After the clamp the year has four digits at most, so the text is 24 characters and fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return buf;
}

std::string nowIso() { return isoFromEpochMs(QDateTime::currentMSecsSinceEpoch()); }

std::optional<std::int64_t> parseTimestampMs(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  QDateTime dt;
  // Only a 10-character text without 'T' is taken as a bare date; any other 10-character text that
  // is no date fails to parse and gives nothing.
  if (!s.contains(QLatin1Char('T')) && s.size() == 10) {
    // A bare date is midnight UTC, as browsers read it.
    dt = QDateTime::fromString(s + QStringLiteral("T00:00:00Z"), Qt::ISODate);
  } else {
    // The form with milliseconds is tried first and the plain ISO form is the fallback.
    dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
  }
  if (!dt.isValid()) return std::nullopt;
  // An offset can carry a valid local text past the bounds ("9999-12-31T23:59:59.999-14:00").
  const std::int64_t ms = dt.toMSecsSinceEpoch();
  if (!isRepresentableInstant(ms)) return std::nullopt;
  return ms;
}

std::string nextUpdatedAt(const std::optional<std::string>& previous) {
  const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
  if (!previous) return isoFromEpochMs(now);
  const auto prev = parseTimestampMs(*previous);
  if (!prev) return isoFromEpochMs(now);
  // Keeps successive stamps strictly increasing even when the clock is behind the previous one; at
  // the upper bound, prev + 1 is clamped back to that bound by isoFromEpochMs.
  return isoFromEpochMs(std::max(now, *prev + 1));
}

int compareTimestamps(std::string_view a, std::string_view b) {
  const auto ta = parseTimestampMs(a);
  const auto tb = parseTimestampMs(b);
  // When both parse, the same instant written with different offsets compares equal.
  if (ta && tb) return *ta < *tb ? -1 : (*ta > *tb ? 1 : 0);
  // If either side fails to parse, both are ordered byte by byte as text, even when one of them is
  // a valid timestamp.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace vexlo::core::records
