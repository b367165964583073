// parseInviteToken on the link shapes that reach the app, and the routing of incoming links.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/deep_link/invite_link.h"
#include "core/local_storage.h"

namespace vexlo::core {
namespace {

TEST(ParseInviteToken, Table) {
  struct Case {
    const char* text;
    const char* token;  // nullptr: none
  };
  const Case cases[] = {
      {"zantro-api://invite?token=abc", "abc"},
      {"  zantro-api://invite?token=%20abc%20  ", "abc"},
      {"zantro-api:/invite?token=abc", "abc"},  // one slash is repaired
      {"ZANTRO-API:/invite?token=abc", "abc"},  // in any letter case
      {"zantro-api://INVITE?token=abc", "abc"},
      {"https://app.example/functions/v1/invite-open?token=t1", "t1"},
      {"https://app.example/join/invite?token=t2", "t2"},
      {"https://app.example/other?token=t3", nullptr},  // no "invite" anywhere
      {"zantro-api://invite?token=", nullptr},
      {"zantro-api://invite?token=%20%20", nullptr},
      {"zantro-api://invite", nullptr},
      {"zantro-api://auth/callback?code=xyz", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      // Not a URL at all: the raw "token=" after "?" or "&", decoded when it can be.
      {"invite ?x=1&TOKEN=a%2Fb#frag", "a/b"},
      {"invite ?token=100%zz", "100%zz"},  // malformed escape: taken raw
      {"invite token=abc", nullptr},       // not after "?" or "&"
  };
  for (const Case& c : cases) {
    const std::optional<QString> token = deep_link::parseInviteToken(QString::fromUtf8(c.text));
    if (c.token == nullptr) {
      EXPECT_FALSE(token.has_value()) << c.text << " gave " << token.value_or("").toStdString();
    } else {
      EXPECT_EQ(token.value_or("<none>"), QString::fromUtf8(c.token)) << c.text;
    }
  }
}

TEST(DeepLinkRouting, InvitationsAreQueuedOAuthCodesHandedOnOthersIgnored) {
  QTemporaryDir dir;
  LocalStorage storage(dir.filePath("ls.json"));
  app_state::AppState state(storage, app_state::AppState::Options{.ephemeral = true});
  QSignalSpy forward(&state, &app_state::AppState::bringForwardRequested);
  QSignalSpy main(&state, &app_state::AppState::mainWindowForwardRequested);
  QSignalSpy oauth(&state, &app_state::AppState::oauthCodeReceived);

  state.handleDeepLinks({"https://example.com/docs", "zantro-api://invite?token=tok-1"});
  EXPECT_EQ(state.pendingInviteToken(), "tok-1");
  EXPECT_EQ(forward.count(), 1);
  EXPECT_EQ(main.count(), 1);
  // The same link again (it may arrive from two sources) changes nothing but is harmless.
  state.handleDeepLinks({"zantro-api://invite?token=tok-1"});
  EXPECT_EQ(state.pendingInviteToken(), "tok-1");

  state.handleDeepLinks({"zantro-api://auth/callback?code=c0de"});
  ASSERT_EQ(oauth.count(), 1);
  EXPECT_EQ(oauth.at(0).at(0).toString(), "c0de");
  EXPECT_EQ(state.pendingInviteToken(), "tok-1");
}

}  // namespace
}  // namespace vexlo::core
