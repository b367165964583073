// The viewer's choice of body text and the head-and-tail form of a browsed spill file.
#include "core/viewer/body_text.h"

#include <algorithm>

#include "core/viewer/viewer_rules.h"

namespace vexlo::core::viewer {

BodyPlan planBody(const records::ResponseRecord& response, bool showFullResponse) {
  BodyPlan plan;
  if (!response.bodyTruncated) return plan;
  if (!showFullResponse) {
    plan.mode = BodyMode::Truncated;
    return plan;
  }
  if (!response.bodySpillPath) return plan;  // nothing more to read: the preview is all there is
  plan.mode = BodyMode::Browsing;
  plan.readWhole = response.bodyBytes <= kFullReadLimit;
  plan.tailOffset = std::max<std::int64_t>(0, response.bodyBytes - kHeadTailBytes);
  return plan;
}

QString joinHeadAndTail(const QString& head, const QString& tail, std::int64_t bodyBytes) {
  const std::int64_t hidden = std::max<std::int64_t>(0, bodyBytes - 2 * kHeadTailBytes);
  return head + QLatin1Char('\n') + QStringLiteral("… ") + formatSize(hidden) +
         QStringLiteral(" not shown in the viewer (Copy and Save include the entire file) …") + QLatin1Char('\n') +
         tail;
}

QString heldBodyText(const records::ResponseRecord& response) {
  if (static_cast<std::int64_t>(response.body.size()) <= records::LARGE_BODY_BYTES) {
    return QString::fromStdString(response.body);
  }
  // Decoding only what is shown: the cut is in UTF-16 units, like every length the viewer counts.
  // A UTF-8 character takes at most 4 bytes and at most 2 units, so 4 bytes per unit always suffice.
  const std::size_t bytes = std::min(response.body.size(), static_cast<std::size_t>(kLargeBodyShownChars) * 4);
  QString text = QString::fromUtf8(response.body.data(), static_cast<qsizetype>(bytes));
  if (text.size() > kLargeBodyShownChars) {
    qsizetype cut = kLargeBodyShownChars;
    if (text.at(cut - 1).isHighSurrogate()) --cut;  // never split a surrogate pair
    text.truncate(cut);
  }
  return text;
}

}  // namespace vexlo::core::viewer
