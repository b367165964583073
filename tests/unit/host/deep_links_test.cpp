// The deep-link argument test and the scheme-URL facility.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "host/deep_links.h"

namespace vexlo::host {
namespace {

struct LinkCase {
  const char* argument;
  bool deepLink;
  bool schemeUrl;
};

TEST(DeepLinks, ArgumentTestTable) {
  const LinkCase cases[] = {
      {"zantro-api://invite?token=abc", true, true},
      {"zantro-api://auth/callback?code=x", true, true},
      {"ZANTRO-API://auth/callback?code=x", false, true},  // the argument test is case-sensitive
      {"https://example.com/invite-open?t=1", true, false},
      {"https://example.com/invite?token=abc", true, false},
      {"https://example.com/join?token=abc", false, false},  // "token=" without "invite"
      {"https://example.com/invite", false, false},          // "invite" without "token="
      {"--ephemeral", false, false},
      {"x zantro-api: y", true, false},  // contained anywhere
  };
  for (const LinkCase& c : cases) {
    const QString argument = QString::fromLatin1(c.argument);
    EXPECT_EQ(isDeepLinkArgument(argument), c.deepLink) << c.argument;
    EXPECT_EQ(!schemeUrls({argument}).isEmpty(), c.schemeUrl) << c.argument;
  }
}

TEST(DeepLinks, SelectionKeepsOrder) {
  const QStringList arguments = {"a", "https://h/invite?token=1", "zantro-api://invite?token=2", "b"};
  EXPECT_EQ(selectDeepLinkArguments(arguments),
            QStringList({"https://h/invite?token=1", "zantro-api://invite?token=2"}));
}

TEST(DeepLinks, FacilityReportsStartupAndLaterSchemeUrls) {
  DeepLinkFacility facility({"zantro-api://invite?token=1", "https://h/invite?token=2"});
  EXPECT_EQ(facility.currentUrls(), QStringList({"zantro-api://invite?token=1"}));

  QSignalSpy opened(&facility, &DeepLinkFacility::urlsOpened);
  facility.handleArguments({"https://h/invite?token=3"});
  EXPECT_EQ(opened.count(), 0);  // not of the scheme: only "deep-link-received" carries it
  facility.handleArguments({"zantro-api://invite?token=4"});
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toStringList(), QStringList({"zantro-api://invite?token=4"}));
}

}  // namespace
}  // namespace vexlo::host
