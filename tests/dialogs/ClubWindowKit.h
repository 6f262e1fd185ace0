// What the club window tests share: the game's own club code pointed at a
// club on loopback (the real braxo-club with a fresh database, as it is or
// behind a proxy that adds a round trip, or a test server that refuses, stays
// silent or answers garbage), the game's real pictures, and readers for what
// a window drew.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClubServerProcess.h"
#include "DelayingProxy.h"
#include "TestHttpServer.h"
#include "WaitingClub.h"
#include "club/ClubAccess.h"
#include "club/ClubClient.h"
#include "club/Scramble.h"
#include "dialogs/ClubWindowShared.h"
#include "ui/Pictures.h"

namespace braxo::dialogs_test {

// The game's club operations against the club whose base address (ending in
// "/") is `base_url`: its tournament, statistics and account services.
class ClubConnection {
 public:
  explicit ClubConnection(const std::string& base_url, HttpLimits limits = {}) : client(limits) {
    settings.top_ten_address.plain = base_url + "topten";
    settings.stat_address.plain = base_url + "stat";
    services.account_address = ScrambleText(base_url + "account", kAccountKey);
    services.top_ten_available = services.chat_available = true;
  }

  ClubClient client;
  ClubServiceState services;
  Settings settings;
  ClubAccess access{client, services, settings};
  // The same operations, each waited for.
  testing::WaitingClubAccess waiting{access};
};

// The whole of a file ("" when it cannot be read).
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The real braxo-club with a fresh database for each case, reached through a
// loopback proxy that adds a round trip, as a club across the internet.
class DistantClubTest : public ::testing::Test {
 protected:
  // `member` a member of the club, made without the proxy.
  void AddMember(const MemberAccount& member) {
    ClubConnection direct(club_.BaseUrl());
    ASSERT_EQ(direct.access.CreateAccount(member), 0);
  }
  // Puts a proxy adding `round_trip` in front of the club; returns its base
  // address (ending in "/"), the club's address for the windows under test.
  std::string StartProxy(std::chrono::milliseconds round_trip) {
    proxy_ = std::make_unique<testing::DelayingProxy>(static_cast<std::uint16_t>(club_.Port()),
                                                      round_trip);
    return proxy_->BaseUrl();
  }
  // The club's log, every line written (the server is restarted for it).
  std::string ClubLog() {
    club_.Restart();
    return ReadAll(club_.DataDir() + "/server.log");
  }

  testing::ClubServerProcess club_;
  std::unique_ptr<testing::DelayingProxy> proxy_;
};

// How many times `piece` occurs in `text` (a club log's request kinds).
inline int Occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// A club that fails in one of three ways: nothing listens (refused), it takes
// the connection and never answers (silent), or it answers with `garbage`.
enum class Failure { kRefused, kSilent, kGarbage };

inline std::string FailureName(const ::testing::TestParamInfo<Failure>& info) {
  switch (info.param) {
    case Failure::kRefused:
      return "Refused";
    case Failure::kSilent:
      return "Silent";
    case Failure::kGarbage:
      return "Garbage";
  }
  return {};
}

class FailingClub {
 public:
  FailingClub(Failure failure, const std::string& garbage)
      : failure_(failure),
        garbage_(testing::TestHttpServer::Always(garbage)),
        silent_([](const testing::RecordedRequest&) {
          testing::CannedResponse r;
          r.mode = testing::CannedResponse::Mode::kSilent;
          return r;
        }) {}

  // The club's base address, ending in "/".
  std::string BaseUrl() const {
    switch (failure_) {
      case Failure::kRefused:
        return "http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/";
      case Failure::kSilent:
        return silent_.Url("");
      case Failure::kGarbage:
        return garbage_.Url("");
    }
    return {};
  }

 private:
  Failure failure_;
  testing::TestHttpServer garbage_;
  testing::TestHttpServer silent_;
};

// A passport as the settings hold it.
inline TournamentPassport MakePassport(const std::string& nick, const std::string& city,
                                       const std::string& country, char sex) {
  TournamentPassport passport;
  passport.nick = nick;
  passport.city = city;
  passport.country_code = country;
  passport.sex = sex;
  return passport;
}

// The texts a box drew, as "text@x,y".
inline std::vector<std::string> Placed(const std::vector<DrawnText>& texts) {
  std::vector<std::string> out;
  for (const DrawnText& t : texts)
    out.push_back(t.text.toStdString() + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
  return out;
}

inline const DrawnText* Find(const std::vector<DrawnText>& texts, const QString& text) {
  for (const DrawnText& t : texts)
    if (t.text == text) return &t;
  return nullptr;
}

// True when `picture` lies unchanged at (x, y) of `canvas`, where it was
// drawn over whatever was there: its opaque pixels match exactly.
inline bool PictureAt(const QImage& canvas, const QImage& picture, int x, int y) {
  const QImage a = canvas.convertToFormat(QImage::Format_ARGB32);
  const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
  int opaque = 0;
  for (int py = 0; py < p.height(); ++py) {
    for (int px = 0; px < p.width(); ++px) {
      const QColor want = p.pixelColor(px, py);
      if (want.alpha() < 255) continue;
      ++opaque;
      if (a.pixelColor(x + px, y + py).rgb() != want.rgb()) return false;
    }
  }
  return opaque > 0;
}

// The notices a window showed, in order.
struct RecordedNotices {
  std::vector<std::string> messages;
  NoticeOverShower Shower() {
    return [this](QWidget*, const Notice& notice) { messages.push_back(notice.message); };
  }
};

}  // namespace braxo::dialogs_test
