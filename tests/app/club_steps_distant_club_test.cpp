// The game's club steps against the real braxo-club behind a proxy that puts
// a round trip between them, through the real main window: the window keeps
// running while a step waits, the board takes no click meanwhile, the club
// sees the requests in the order the steps make them, Esc and a close give a
// step up, and a club that never answers ends in the usual message.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "ClubGameClient.h"
#include "ClubGameKit.h"
#include "ClubServerProcess.h"
#include "DelayingProxy.h"
#include "club/ClubAccess.h"

namespace braxo {
namespace {

using namespace std::chrono_literals;

// The club behind the proxy: the configuration page, the account, top-ten and
// statistics addresses all name the proxy.
struct DistantClub {
  // `config_nearby`: the configuration page is read from the club itself
  // (a club whose services never answer in time still gives its page).
  explicit DistantClub(std::chrono::milliseconds round_trip, bool config_nearby = false)
      : proxy(0, round_trip),
        club({"--public-url", proxy.BaseUrl()}),
        config((config_nearby ? club.BaseUrl() : proxy.BaseUrl()) + "config") {
    proxy.SetTargetPort(static_cast<std::uint16_t>(club.Port()));
  }

  // What the club did, one entry per request, from its request log: the
  // method, the path and the request's kind.
  std::vector<std::string> Requests() const {
    std::ifstream log(club.DataDir() + "/server.log");
    std::vector<std::string> requests;
    std::string line;
    while (std::getline(log, line)) {
      std::istringstream words(line);
      std::string when, from, method, path, kind;
      if (!(words >> when >> from >> method >> path >> kind)) continue;
      if (method != "GET" && method != "POST") continue;
      requests.push_back(method + " " + path + " " + kind);
    }
    return requests;
  }

  testing::DelayingProxy proxy;
  testing::ClubServerProcess club;
  testing::ConfigAddress config;
};

// Ann's record as the club keeps it.
GameRecord ClubRecordOfAnn() {
  testing::GameClient other_machine;
  const GameRecordReply record = other_machine.access().ReadGameRecord("Ann", "secret12");
  EXPECT_TRUE(record.ok);
  return record.record;
}

std::vector<std::string> From(const std::vector<std::string>& all, std::size_t first) {
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
}

class ClubStepsDistantClubTest : public ::testing::Test {
 protected:
  // The club behind a proxy adding `round_trip`, named by the game's data
  // folder; the game's window not started yet.
  void SetUpClub(std::chrono::milliseconds round_trip, bool config_nearby = false) {
    distant_ = std::make_unique<DistantClub>(round_trip, config_nearby);
    folder_.Write(distant_->proxy.BaseUrl());
  }
  // Ann a member of the club, logged in from her user file, on level 1 of the
  // first game.
  void StartAnnLoggedIn(std::chrono::milliseconds round_trip) {
    ASSERT_NO_FATAL_FAILURE(SetUpClub(round_trip));
    ASSERT_NO_FATAL_FAILURE(AddAnn());
    window_->Start();
    QTRY_COMPARE_WITH_TIMEOUT(window_->services().Session().account_state, AccountState::kLoggedIn,
                              10000);
    window_->LeaveTitle();
  }

  // Ann a member of the club, with her user file in the game's data folder,
  // and the game's window for that folder (not started yet).
  void AddAnn() {
    testing::GameClient other_machine;
    ASSERT_EQ(other_machine.access().CreateAccount(testing::TestMember("Ann", "secret12")), 0);
    folder_.WriteUser("Ann", "secret12");
    window_ = std::make_unique<testing::GameWindow>(folder_.paths());
  }

  std::unique_ptr<DistantClub> distant_;
  testing::DataFolder folder_;
  std::unique_ptr<testing::GameWindow> window_;
};

TEST_F(ClubStepsDistantClubTest, TheBoardWaitsForTheRegistrationAndTheClubSeesTheStepsInOrder) {
  ASSERT_NO_FATAL_FAILURE(StartAnnLoggedIn(150ms));
  testing::GameWindow& window = *window_;
  DistantClub& distant = *distant_;
  const std::size_t before = distant.Requests().size();

  window.ClickNewNormalGame(/*wait_for_club=*/false);
  ASSERT_EQ(window.game().PendingClubStep(), ClubStep::kRegisteringRatedGame);
  // The old game's pair is under the pointer; the click must not take it.
  QTest::mousePress(&window.window().BoardImage(), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::keyClick(&window.window(), Qt::Key_Right);
  EXPECT_EQ(window.game().Selection(), BoardCell{});
  EXPECT_FALSE(window.game().ClockRunning());
  EXPECT_EQ(window.game().PendingClubStep(), ClubStep::kRegisteringRatedGame);
  window.WaitForClub();
  ClubSession& session = window.services().Session();
  ASSERT_TRUE(session.rated_game_open);
  EXPECT_EQ(window.game().Selection(), BoardCell{});

  window.PlayWholeGame();
  QTRY_COMPARE_WITH_TIMEOUT(session.account_state, AccountState::kLoggedIn, 15000);
  EXPECT_FALSE(session.rated_game_open);
  EXPECT_EQ(window.dialogs().shown, (std::vector<std::string>{"account window", "top ten entry"}));

  // The registration, then the end of the game: the report, the result.
  EXPECT_EQ(From(distant.Requests(), before),
            (std::vector<std::string>{"POST /account game-read", "POST /account game-save",
                                      "POST /stat stat-finished", "POST /account game-read",
                                      "POST /account game-save"}));
  const GameRecord record = ClubRecordOfAnn();
  EXPECT_EQ(record.rated_games, 1);
  EXPECT_EQ(record.best_score, window.game().Score());
}

// The start-up login goes out as the start-up's club steps run and the
// title screen runs on while it is out; its answer logs the member in, and
// the rated game the pre-game check picks then registers her.
TEST_F(ClubStepsDistantClubTest, TheStartupLoginIsOutWhileTheTitleRunsAndLogsInWhenItAnswers) {
  // The page comes at once; the login takes a long round trip.
  ASSERT_NO_FATAL_FAILURE(SetUpClub(2000ms, /*config_nearby=*/true));
  ASSERT_NO_FATAL_FAILURE(AddAnn());
  testing::GameWindow& window = *window_;
  DistantClub& distant = *distant_;
  const std::size_t before = distant.Requests().size();
  // What the game shows as its start-up club steps have run.
  std::optional<bool> login_out_at_club_start;
  std::optional<bool> title_at_club_start;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (login_out_at_club_start || !window.game().ClubStarted()) return;
    login_out_at_club_start = window.game().StartupLoginOut();
    title_at_club_start = window.game().OnTitleScreen();
  });
  watch.start(1);
  window.Start();
  QTRY_VERIFY_WITH_TIMEOUT(login_out_at_club_start.has_value(), 10000);
  watch.stop();
  EXPECT_TRUE(*login_out_at_club_start);
  EXPECT_TRUE(*title_at_club_start);
  ClubSession& session = window.services().Session();
  QTRY_COMPARE_WITH_TIMEOUT(session.account_state, AccountState::kLoggedIn, 10000);
  EXPECT_FALSE(window.game().StartupLoginOut());
  window.LeaveTitle();
  window.ClickNewNormalGame();
  EXPECT_TRUE(session.rated_game_open);
  // The start report and the login go out together on connections of their
  // own, so the club may take either first; the registration comes after
  // both.
  std::vector<std::string> requests = From(distant.Requests(), before);
  ASSERT_EQ(requests.size(), 5u);
  std::sort(requests.begin() + 1, requests.begin() + 3);
  EXPECT_EQ(requests, (std::vector<std::string>{"GET /config config", "POST /account login",
                                                "POST /stat stat-start", "POST /account game-read",
                                                "POST /account game-save"}));
}

TEST_F(ClubStepsDistantClubTest, EscGivesTheRegistrationUpAndTheNewGameStartsOffTheRating) {
  ASSERT_NO_FATAL_FAILURE(StartAnnLoggedIn(300ms));
  testing::GameWindow& window = *window_;
  DistantClub& distant = *distant_;
  const std::size_t before = distant.Requests().size();

  window.ClickNewNormalGame(/*wait_for_club=*/false);
  ASSERT_EQ(window.game().PendingClubStep(), ClubStep::kRegisteringRatedGame);
  QTest::keyClick(&window.window(), Qt::Key_Escape);
  EXPECT_FALSE(window.game().WaitingForClub());
  ClubSession& session = window.services().Session();
  EXPECT_FALSE(session.rated_game_open);
  EXPECT_EQ(session.account_state, AccountState::kLoggedIn);
  EXPECT_EQ(window.dialogs().shown,
            (std::vector<std::string>{"account window", "notice The game is not on the rating!|"}));
  EXPECT_EQ(window.LampHint(), "The game is not on the rating!");
  // The new game is there and takes clicks.
  EXPECT_EQ(window.game().Level(), 1);
  QTest::mousePress(&window.window().BoardImage(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(window.game().Selection(), (BoardCell{1, 1, 1}));

  // Nothing of the step follows: no record is written, the club counts no game.
  QTest::qWait(1500);
  for (const std::string& request : From(distant.Requests(), before))
    EXPECT_NE(request, "POST /account game-save");
  EXPECT_EQ(ClubRecordOfAnn().rated_games, 0);
  EXPECT_EQ(window.dialogs().shown.size(), 2u);
}

TEST_F(ClubStepsDistantClubTest, ClosingTheWindowWhileTheResultIsSavedSaysItIsNotWritten) {
  ASSERT_NO_FATAL_FAILURE(StartAnnLoggedIn(300ms));
  std::unique_ptr<testing::GameWindow>& window = window_;
  DistantClub& distant = *distant_;
  window->ClickNewNormalGame();
  ASSERT_TRUE(window->services().Session().rated_game_open);
  window->PlayWholeGame();
  ASSERT_EQ(window->game().PendingClubStep(), ClubStep::kSavingRatedResult);
  const std::size_t before = distant.Requests().size();

  window->window().close();
  EXPECT_EQ(window->dialogs().shown,
            (std::vector<std::string>{"account window",
                                      "notice Unable to write the result of the game!|"}));
  window.reset();
  QTest::qWait(1500);
  // The registration stands; the result never reached the club.
  for (const std::string& request : From(distant.Requests(), before))
    EXPECT_NE(request, "POST /account game-save");
  const GameRecord record = ClubRecordOfAnn();
  EXPECT_EQ(record.rated_games, 1);
  EXPECT_EQ(record.best_score, 0);
}

// The services answer only after 20 s: the registration ends after the
// request's overall bound with the message of a club that cannot be reached,
// and the game starts off the rating.
TEST_F(ClubStepsDistantClubTest, ARegistrationNeverAnsweredEndsInTheConnectionMessage) {
  ASSERT_NO_FATAL_FAILURE(SetUpClub(20000ms, /*config_nearby=*/true));
  testing::GameWindow window(folder_.paths());
  window.Start();
  window.LeaveTitle();
  QElapsedTimer waited;
  waited.start();
  window.ClickNewNormalGame(/*wait_for_club=*/false);
  ASSERT_EQ(window.game().PendingClubStep(), ClubStep::kRegisteringRatedGame);
  window.WaitForClub(15000);
  const std::int64_t bound_ms = ClubClient().limits().overall_timeout.count();
  EXPECT_GE(waited.elapsed(), bound_ms);
  EXPECT_LT(waited.elapsed(), bound_ms + 3000);
  EXPECT_EQ(
      window.dialogs().shown,
      (std::vector<std::string>{
          "account window", "notice Could not connect to server!|The game is not on the rating!"}));
  EXPECT_FALSE(window.services().Session().rated_game_open);
  EXPECT_EQ(window.game().Level(), 1);
  EXPECT_TRUE(window.game().GameGoingOn());
}

}  // namespace
}  // namespace braxo
