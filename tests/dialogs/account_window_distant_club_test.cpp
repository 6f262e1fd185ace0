// The account window against the real braxo-club behind a loopback proxy that
// adds a round trip, as a club across the internet: the window opens before
// any reply, fills as the replies come, asks nothing twice, lets go of its
// reads and its create or login when it closes, and ends a read or a write
// that is never answered as a failed one.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ClubServerProcess.h"
#include "ClubWindowKit.h"
#include "DelayingProxy.h"
#include "TestHttpServer.h"
#include "WaitingClub.h"
#include "club/AccountWorkflow.h"
#include "club/ClubAccess.h"
#include "club/Scramble.h"
#include "dialogs/AccountWindow.h"
#include "game/NullPorts.h"

namespace braxo {
namespace {

using namespace std::chrono_literals;

constexpr char kPassword[] = "pass42";

using dialogs_test::Occurrences;
using dialogs_test::ReadAll;

// A form the club accepts for a new account.
void FillAccountForm(MemberAccount& user, const std::string& nick) {
  user.nick = nick;
  user.password = kPassword;
  user.scrambled_password = ScramblePassword(kPassword);
  user.city = "Oslo";
  user.country_code = "1-035";
  user.country_name = "Norway";
  user.email = nick + "@example.org";
}

// The create or the login button, the write it sends (its kind in the club's
// log) and its nick: Dora has an account, Fred not yet.
struct AccountWrite {
  const char* name;
  SkinnedButton& (AccountWindow::*button)();
  const char* logged_kind;
  const char* nick;
};
// clang-format off
const AccountWrite kAccountWrites[] = {
    {"create", &AccountWindow::CreateAccountButton,  " account-create ", "Fred"},
    {"login",  &AccountWindow::LoginOrSignOutButton, " login ",          "Dora"},
};
// clang-format on

// The form typed into the window: `nick`, the password and `city`, with an
// e-mail (the window starts nobody's form afresh).
void TypeForm(AccountWindow& window, const std::string& nick, const QString& city = "Oslo") {
  const auto type = [](QLineEdit& field, const QString& text) {
    field.setText(text);
    field.textEdited(text);
  };
  type(window.NickField(), QString::fromStdString(nick));
  type(window.PasswordField(), kPassword);
  type(window.CityField(), city);
  type(window.EmailField(), QString::fromStdString(nick) + "@example.org");
}

// The game's account objects for a club at `base_url`.
struct Player {
  explicit Player(const std::string& base_url, HttpLimits limits = {}) : client(limits) {
    services.account_address = ScrambleText(base_url + "account", kAccountKey);
    services.photo_address = ScrambleText(base_url + "photos/", kAccountKey);
  }
  ClubWindowParts Parts() {
    return {world.language, account, pictures,
            [this](const Notice& notice) { notices.push_back(notice.message); }};
  }

  ClubClient client;
  ClubServiceState services;
  Settings settings;
  ClubAccess access{client, services, settings};
  // The same operations, each waited for.
  testing::WaitingClubAccess waiting{access};
  testing::NullPorts world;
  AccountWorkflow account{access, world.session, ""};
  PictureStore pictures;
  std::vector<std::string> notices;
};

class AccountWindowDistantClubTest : public ::testing::Test {
 protected:
  // Two rated members, Emil the chairman; Dora logged in behind a proxy
  // adding `round_trip`.
  void SetUpClub(std::chrono::milliseconds round_trip) {
    Player setup(club_.BaseUrl());
    for (const auto& [nick, score] : {std::pair{"Dora", 900}, std::pair{"Emil", 4000}}) {
      MemberAccount user;
      FillAccountForm(user, nick);
      user.registered_on = "01.02.2026";
      user.reserved_r01 = user.reserved_r02 = user.reserved_r03 = "xxx";
      ASSERT_EQ(setup.waiting.CreateAccount(user), 0);
      ClubSession session;
      session.current_user = setup.waiting.LoginAccount(nick, kPassword).user;
      session.current_user.password = kPassword;
      ASSERT_TRUE(setup.waiting.RegisterRatedGame(session));
      ASSERT_EQ(setup.waiting.SaveRatedResult(session, score), RatedSave::kSaved);
    }
    proxy_ = std::make_unique<testing::DelayingProxy>(static_cast<std::uint16_t>(club_.Port()),
                                                      round_trip);
    player_ = std::make_unique<Player>(proxy_->BaseUrl());
    ClubSession& session = player_->world.session;
    session.current_user = player_->waiting.LoginAccount("Dora", kPassword).user;
    session.current_user.password = kPassword;
    session.account_state = AccountState::kLoggedIn;
  }
  std::unique_ptr<AccountWindow> Open() {
    auto window = std::make_unique<AccountWindow>(
        player_->Parts(), AccountWindowPurpose::kAccountIcon, /*game_in_progress=*/false, nullptr);
    window->show();
    return window;
  }
  static bool WaitForClub(const AccountWindow& window) {
    return QTest::qWaitFor([&window] { return !window.ReadingClub() && !window.WritingClub(); },
                           10000);
  }
  // Nobody logged in, with `nick`'s form filled in for a login or a creation.
  void FillForm(const std::string& nick) {
    ClubSession& session = player_->world.session;
    session.account_state = AccountState::kNobody;
    FillAccountForm(session.current_user, nick);
  }
  // The club's log, every line written (the server is restarted for it).
  std::string ClubLog() {
    club_.Restart();
    return ReadAll(club_.DataDir() + "/server.log");
  }

  testing::ClubServerProcess club_;
  std::unique_ptr<testing::DelayingProxy> proxy_;
  std::unique_ptr<Player> player_;
};

TEST_F(AccountWindowDistantClubTest, OpensAtOnceAndFillsAsTheRepliesCome) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(300ms));
  auto window = Open();
  // Shown before any reply: the reads are out, the pages say so, and what
  // would read or write the club again waits.
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->ReadingClub());
  EXPECT_FALSE(window->ClubData().top_ten.ok);
  EXPECT_FALSE(window->ClubData().members_count.has_value());
  EXPECT_FALSE(window->RefreshTopTenButton().isEnabled());
  EXPECT_FALSE(window->RefreshResultsButton().isEnabled());
  EXPECT_FALSE(window->LoginOrSignOutButton().isEnabled());
  EXPECT_FALSE(window->EditPersonalInfoButton().isEnabled());
  window->PageTabs().setCurrentIndex(kPageTopTen);
  const QImage loading = window->PageImage(kPageTopTen).Image().copy();

  // The top ten is drawn as soon as it comes, while the chairman it names is
  // still being read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->ClubData().top_ten.ok; }, 10000));
  EXPECT_TRUE(window->ReadingClub());
  EXPECT_EQ(window->ClubData().top_ten.list[0].nick, "Emil");
  EXPECT_NE(window->PageImage(kPageTopTen).Image(), loading);

  ASSERT_TRUE(WaitForClub(*window));
  EXPECT_EQ(window->ClubData().members_count, 2);
  EXPECT_TRUE(window->ClubData().own_record_read);
  EXPECT_EQ(player_->world.session.current_game.rating_place, 2);
  EXPECT_TRUE(window->RefreshTopTenButton().isEnabled());
  EXPECT_TRUE(window->LoginOrSignOutButton().isEnabled());
  EXPECT_TRUE(window->EditPersonalInfoButton().isEnabled());
  EXPECT_TRUE(player_->notices.empty());

  // The login, then eight reads, the five independent ones side by side: the
  // dependent three reuse their connections, and the next window opens on
  // them all.
  const int connections = proxy_->connection_count();
  EXPECT_LE(connections, 1 + 5);
  window.reset();
  window = Open();
  // The next window starts from what the last one showed.
  EXPECT_TRUE(window->ClubData().top_ten.ok);
  EXPECT_EQ(window->ClubData().members_count, 2);
  ASSERT_TRUE(WaitForClub(*window));
  EXPECT_EQ(proxy_->connection_count(), connections);
}

TEST_F(AccountWindowDistantClubTest, ARefreshWhileAReadRunsAsksNothingMore) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(150ms));
  const std::string before = ClubLog();
  auto window = Open();
  window->PageTabs().setCurrentIndex(kPageTopTen);
  window->RefreshTopTenButton().click();  // while the window's own reads run
  ASSERT_TRUE(WaitForClub(*window));
  window->RefreshTopTenButton().click();
  EXPECT_TRUE(window->ReadingClub());
  window->RefreshTopTenButton().click();
  window->PageTabs().setCurrentIndex(kPageResults);
  window->RefreshResultsButton().click();
  window->RefreshResultsButton().click();
  ASSERT_TRUE(WaitForClub(*window));
  EXPECT_TRUE(window->ClubData().top_ten.ok);
  EXPECT_TRUE(window->ClubData().own_record_read);
  window.reset();
  const std::string log = ClubLog().substr(before.size());
  // Once by the opening and once by one refresh.
  EXPECT_EQ(Occurrences(log, " rated-top-ten "), 2) << log;
  EXPECT_EQ(Occurrences(log, " game-read "), 2) << log;
}

TEST_F(AccountWindowDistantClubTest, AWindowClosedWhileItsReadsRunHearsNoReply) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(300ms));
  ClubSession& session = player_->world.session;
  session.current_game.rated_games = -7;
  session.photo_slots = {"kept", "kept too"};
  auto window = Open();
  ASSERT_TRUE(window->ReadingClub());
  window.reset();
  // Long enough for every reply that was asked for to have come back.
  QTest::qWait(1500);
  EXPECT_EQ(session.current_game.rated_games, -7) << "no reply reached the session";
  EXPECT_EQ(session.photo_slots[0], "kept");
  EXPECT_EQ(session.photo_slots[1], "kept too");
  EXPECT_FALSE(player_->account.LastPages().top_ten.ok);
}

// A create or a login is out for a round trip: the window says it waits for
// the club and stays responsive, a second press of either button sends
// nothing more, and the answer ends it as before.
TEST_F(AccountWindowDistantClubTest, ASecondPressWhileAWriteIsOutSendsOneRequest) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(300ms));
  for (const AccountWrite& write : kAccountWrites) {
    SCOPED_TRACE(write.name);
    FillForm(write.nick);
    const std::string before = ClubLog();
    auto window = Open();
    ASSERT_TRUE(WaitForClub(*window));
    TypeForm(*window, write.nick);
    const QImage shown = window->PageImage(kPageAccount).Image().copy();
    SkinnedButton& button = (*window.*write.button)();
    ASSERT_TRUE(button.isEnabled());
    button.click();
    ASSERT_TRUE(window->WritingClub());
    EXPECT_NE(window->PageImage(kPageAccount).Image(), shown) << "the page says it waits";
    for (SkinnedButton* other : {&window->CreateAccountButton(), &window->LoginOrSignOutButton(),
                                 &window->RefreshTopTenButton(), &window->RefreshResultsButton(),
                                 &window->EditPersonalInfoButton()})
      EXPECT_FALSE(other->isEnabled());
    EXPECT_FALSE(window->NickField().isEnabled()) << "the form stays as sent";
    button.click();
    window->CreateAccountButton().click();
    // The window takes events meanwhile: the tabs change and draw.
    window->PageTabs().setCurrentIndex(kPageTopTen);
    QTest::qWait(50);
    EXPECT_TRUE(window->WritingClub());
    window->PageTabs().setCurrentIndex(kPageAccount);
    ASSERT_TRUE(WaitForClub(*window));
    EXPECT_EQ(player_->world.session.account_state, AccountState::kLoggedIn);
    EXPECT_EQ(player_->world.session.current_user.nick, write.nick);
    EXPECT_TRUE(window->ClubData().own_record_read);
    EXPECT_EQ(window->LoginOrSignOutButton().text().toStdString(),
              player_->world.language.Text(MsgId::MsgSignOut));
    window.reset();
    const std::string log = ClubLog().substr(before.size());
    EXPECT_EQ(Occurrences(log, write.logged_kind), 1) << log;
  }
  // A creation says so; a login does not.
  EXPECT_EQ(player_->notices,
            std::vector<std::string>{player_->world.language.Text(MsgId::MsgAccountCreated)});
}

// The window closed while its create or login is out: nothing reaches the
// session or the window, no notice comes, and the program goes on.
TEST_F(AccountWindowDistantClubTest, AWindowClosedWhileItsWriteIsOutHearsNoReply) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(300ms));
  for (const AccountWrite& write : kAccountWrites) {
    SCOPED_TRACE(write.name);
    FillForm(write.nick);
    ClubSession& session = player_->world.session;
    session.photo_slots = {"kept", "kept too"};
    auto window = Open();
    ASSERT_TRUE(WaitForClub(*window));
    TypeForm(*window, write.nick, "Typed");
    const std::string nick_shown = window->NickField().text().toStdString();
    SkinnedButton& button = (*window.*write.button)();
    ASSERT_TRUE(button.isEnabled());
    button.click();
    ASSERT_TRUE(window->WritingClub());
    window.reset();
    // Long enough for the write and what follows it to have come back.
    QTest::qWait(2000);
    EXPECT_EQ(session.account_state, AccountState::kNobody);
    EXPECT_EQ(session.current_user.nick, nick_shown);
    EXPECT_EQ(session.current_user.city, "Typed") << "no login record was adopted";
    EXPECT_EQ(session.photo_slots[0], "kept");
    EXPECT_TRUE(player_->notices.empty());
  }
}

// A club that takes the requests and never answers: a fault the real club
// cannot be made to show.
TEST(AccountWindowSilentClub, AReadNeverAnsweredEndsAsNoConnectionWithinTheClientsBound) {
  testing::TestHttpServer silent([](const testing::RecordedRequest&) {
    return testing::Respond(testing::CannedResponse::Mode::kSilent);
  });
  const HttpLimits limits = testing::TestLimits();
  Player player(silent.Url(""), limits);
  player.world.session.current_user.nick = "Dora";
  player.world.session.account_state = AccountState::kLoggedIn;
  AccountWindow window(player.Parts(), AccountWindowPurpose::kAccountIcon, false, nullptr);
  window.show();
  ASSERT_TRUE(window.ReadingClub());
  // The photos are read within the default bounds, the rest within the
  // client's.
  const auto bound = std::max(limits.overall_timeout, HttpLimits{}.overall_timeout);
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.ReadingClub(); },
                              static_cast<int>(bound.count()) + 2000));
  EXPECT_FALSE(window.ClubData().top_ten.ok);
  EXPECT_FALSE(window.ClubData().members_count.has_value());
  EXPECT_FALSE(window.ClubData().own_record_read);
  EXPECT_TRUE(window.RefreshTopTenButton().isEnabled());
  EXPECT_TRUE(player.notices.empty()) << "the pages say it; no notice";
}

// A create or a login the club takes and never answers ends with today's
// message (the login refused, the account not created) within the client's
// bound, and the window can be used again.
TEST(AccountWindowSilentClub, AWriteNeverAnsweredEndsInItsMessageWithinTheClientsBound) {
  testing::TestHttpServer silent([](const testing::RecordedRequest&) {
    return testing::Respond(testing::CannedResponse::Mode::kSilent);
  });
  const HttpLimits limits = testing::TestLimits();
  const auto bound = std::max(limits.overall_timeout, HttpLimits{}.overall_timeout);
  for (const AccountWrite& write : kAccountWrites) {
    SCOPED_TRACE(write.name);
    Player player(silent.Url(""), limits);
    FillAccountForm(player.world.session.current_user, write.nick);
    AccountWindow window(player.Parts(), AccountWindowPurpose::kAccountIcon, false, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.ReadingClub(); },
                                static_cast<int>(bound.count()) + 2000));
    TypeForm(window, write.nick);
    SkinnedButton& button = (window.*write.button)();
    ASSERT_TRUE(button.isEnabled());
    button.click();
    ASSERT_TRUE(window.WritingClub());
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.WritingClub(); },
                                static_cast<int>(bound.count()) + 2000));
    const MsgId message =
        std::string(write.name) == "create" ? MsgId::MsgAccountNotCreated : MsgId::MsgLoginFailed;
    EXPECT_EQ(player.notices, std::vector<std::string>{player.world.language.Text(message)});
    EXPECT_EQ(player.world.session.account_state, AccountState::kNobody);
    EXPECT_TRUE(button.isEnabled());
  }
}

}  // namespace
}  // namespace braxo
