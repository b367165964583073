// Identifiers and timestamps: random version-4 UUIDs and ISO-8601 UTC times with milliseconds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::records {

// A random version-4 UUID, lower-case hex 8-4-4-4-12, from the system's cryptographic source.
std::string newId();
// Formats 16 random bytes as a version-4 UUID (version nibble 4, variant digit 8, 9, a or b).
std::string formatUuidV4(std::array<std::uint8_t, 16> bytes);

// The current time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string nowIso();
// The instants this form can write, with its four-digit year: 0001-01-01T00:00:00.000Z to
// 9999-12-31T23:59:59.999Z. Stored data may claim anything (a timestamp of 1e300 seconds); an
// instant outside these bounds is treated like any other damaged value.
inline constexpr std::int64_t kEarliestInstantMs = -62135596800000;
inline constexpr std::int64_t kLatestInstantMs = 253402300799999;
inline constexpr bool isRepresentableInstant(std::int64_t ms) {
  return ms >= kEarliestInstantMs && ms <= kLatestInstantMs;
}
// Seconds since the epoch (any double) as milliseconds, or nothing when the instant is not
// representable (not finite, or beyond the bounds above).
std::optional<std::int64_t> epochMsFromSeconds(double seconds);

// Milliseconds since the epoch as an ISO timestamp in that form. Callers check the bounds first;
// a value outside them is clamped to the nearest bound so that formatting is always defined.
std::string isoFromEpochMs(std::int64_t ms);
// Milliseconds since the epoch of an ISO-8601 timestamp, or nothing when the text is no timestamp
// or names an instant outside the representable bounds.
std::optional<std::int64_t> parseTimestampMs(std::string_view text);

// The later of now and `previous` + 1 ms; now when `previous` is missing or no timestamp.
std::string nextUpdatedAt(const std::optional<std::string>& previous);

// Orders two timestamps: as instants when both parse, as text otherwise. Negative, zero or positive.
int compareTimestamps(std::string_view a, std::string_view b);
// True when `candidate` is strictly later than `reference` under compareTimestamps.
inline bool isStrictlyLater(std::string_view candidate, std::string_view reference) {
  return compareTimestamps(candidate, reference) > 0;
}

}  // namespace vexlo::core::records
