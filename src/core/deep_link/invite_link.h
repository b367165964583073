// parseInviteToken: finds the invitation token in a deep link or web invitation link.
#pragma once

#include <QString>

#include <optional>

namespace vexlo::core::deep_link {

// "zantro-api://invite?token=…", "zantro-api:/invite?token=…", https links to the invite page,
// or a text that does not even parse as a URL but carries "invite" and "?token=" / "&token=".
// Answers the trimmed token, or nothing.
std::optional<QString> parseInviteToken(const QString& text);

// The `code` query parameter of a URL (the OAuth return), or nothing.
std::optional<QString> oauthCodeFromUrl(const QString& text);

}  // namespace vexlo::core::deep_link
