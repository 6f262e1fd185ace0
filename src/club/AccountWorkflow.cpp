#include "club/AccountWorkflow.h"

#include <QTimer>
#include <memory>
#include <utility>

#include "club/AccountRules.h"
#include "club/ClubAccess.h"
#include "storage/TextFile.h"
#include "storage/UserFile.h"

namespace braxo {
namespace {

// Replies that may come in any order, gathered into one value: each request
// counts itself out until its reply (and any follow-up request it sends) is
// in, `arrived` (when set) runs after each reply with the value so far, and
// `done` runs once nothing is out any more.
template <typename Value>
struct Gathering {
  Value value;
  int out = 0;
  std::function<void(const Value&)> arrived;
  std::function<void(Value)> done;
};

template <typename Value>
std::shared_ptr<Gathering<Value>> Gather(Value start, std::function<void(Value)> done) {
  auto gathering = std::make_shared<Gathering<Value>>();
  gathering->value = std::move(start);
  gathering->done = std::move(done);
  return gathering;
}

// The callback of one request of `gathering`: `apply` takes its reply into
// the value (and may send follow-ups, which count before this one ends).
template <typename Value, typename Apply>
auto Step(const std::shared_ptr<Gathering<Value>>& gathering, Apply apply) {
  ++gathering->out;
  return [gathering, apply = std::move(apply)](auto reply) {
    apply(std::move(reply));
    const bool last = --gathering->out == 0;
    if (gathering->arrived) gathering->arrived(gathering->value);
    if (last && gathering->done) {
      const auto finish = std::move(gathering->done);
      gathering->done = nullptr;
      finish(std::move(gathering->value));
    }
  };
}

// The chairman's texts and photo (slot 2) into `gathering`'s pages, asked
// for together; without a chairman no photo is shown and nothing is sent.
void ReadChairmanInto(ClubAccess& club, ClubSession& session, QObject* owner,
                      const std::shared_ptr<Gathering<AccountPages>>& gathering) {
  AccountPages& pages = gathering->value;
  const std::string chairman = pages.top_ten.list[0].nick;
  if (!pages.top_ten.ok || chairman.empty()) {
    pages.chairman_photo_loaded = false;
    return;
  }
  club.ReadPersonalInfo(owner, chairman, Step(gathering, [gathering](PersonalInfo info) {
                          if (!(info == PersonalInfo{}))
                            gathering->value.chairman_info = std::move(info);
                        }));
  club.LoadPhoto(owner, chairman,
                 Step(gathering, [&session, gathering](std::optional<std::string> photo) {
                   gathering->value.chairman_photo_loaded = photo.has_value();
                   if (photo) session.photo_slots[1] = std::move(*photo);
                 }));
}

// The member's game record (the long form when `full`) into the session and
// `gathering`'s pages, then the record's rating place once the record has
// come.
void ReadRecordAndPlaceInto(ClubAccess& club, ClubSession& session, QObject* owner,
                            const std::shared_ptr<Gathering<AccountPages>>& gathering, bool full) {
  auto record_read = Step(gathering, [&club, &session, owner, gathering](GameRecordReply reply) {
    gathering->value.own_record_read = reply.ok;
    if (!reply.ok) return;
    session.current_game = std::move(reply.record);
    club.ReadRatingPlace(owner, session.current_game.rating,
                         Step(gathering, [&session](std::optional<std::int32_t> place) {
                           if (place) session.current_game.rating_place = *place;
                         }));
  });
  const MemberAccount& member = session.current_user;
  if (full) {
    club.ReadGameRecordFull(owner, member.nick, member.password, std::move(record_read));
  } else {
    club.ReadGameRecord(owner, member.nick, member.password, std::move(record_read));
  }
}

// Runs `done` from the event loop, as every club answer, unless `owner` goes
// first.
void AnswerLater(QObject* owner, std::function<void()> done) {
  QTimer::singleShot(0, owner, std::move(done));
}

}  // namespace

AccountWorkflow::AccountWorkflow(ClubAccess& club, ClubSession& session, std::string user_file)
    : club_(club), session_(session), user_file_(std::move(user_file)) {}

void AccountWorkflow::AdoptLogin(MemberAccount user, std::string password) {
  MemberAccount& adopted = session_.current_user;
  adopted = std::move(user);
  adopted.scrambled_password = ScramblePassword(password);
  adopted.password = std::move(password);
}

bool AccountWorkflow::AdoptGameRecord(GameRecordReply reply) {
  if (!reply.ok) return false;
  session_.current_game = std::move(reply.record);
  if (const std::optional<std::int32_t> place = club_.ReadRatingPlace(session_.current_game.rating))
    session_.current_game.rating_place = *place;
  return true;
}

bool AccountWorkflow::ReadOwnRecord() {
  const MemberAccount& user = session_.current_user;
  return AdoptGameRecord(club_.ReadGameRecord(user.nick, user.password));
}

void AccountWorkflow::LogInFromUserFile(QObject* owner, std::function<void(bool)> done) {
  session_.account_state = AccountState::kNobody;
  session_.user_file_saved = false;
  const std::optional<UserFileContent> file = ReadUserFile(user_file_);
  if (!file) {
    AnswerLater(owner, [done = std::move(done)] { done(false); });
    return;
  }
  session_.user_file_saved = true;
  std::string password = StartupLoginPassword(UnscramblePassword(file->scrambled_password));
  club_.LoginAccount(owner, file->nick, password,
                     [this, password, done = std::move(done)](LoginReply login) {
                       // A refused login still shows the stored nick.
                       AdoptLogin(std::move(login.user), password);
                       if (login.ok) session_.account_state = AccountState::kLoggedIn;
                       done(login.ok);
                     });
}

void AccountWorkflow::CreateAccount(QObject* owner, std::string_view registered_on,
                                    AccountPages pages, std::function<void(CreationOutcome)> done) {
  MemberAccount& user = session_.current_user;
  user.registered_on = registered_on;
  user.reserved_r01 = user.reserved_r02 = user.reserved_r03 = "xxx";
  user.kezs_balance = user.reserved_r05 = user.reserved_r06 = 0;
  club_.CreateAccount(
      owner, user,
      [this, owner, pages = std::move(pages), done = std::move(done)](int answer) mutable {
        AccountCreation creation = AccountCreation::kNotCreated;
        if (answer == 0) creation = AccountCreation::kCreated;
        if (answer == 1) creation = AccountCreation::kNickTaken;
        if (answer == kClubBusyCreation) creation = AccountCreation::kClubBusy;
        if (creation != AccountCreation::kCreated) {
          session_.account_state = AccountState::kNobody;
          session_.current_user.registered_on = kNoRegistrationDate;
          done({creation, std::move(pages)});
          return;
        }
        // The account exists whether or not the login that follows succeeds.
        session_.account_state = AccountState::kLoggedIn;
        pages.player_photo_loaded = false;
        const auto gathering = Gather<AccountPages>(std::move(pages), [done](AccountPages read) {
          done({AccountCreation::kCreated, std::move(read)});
        });
        club_.CountClubMembers(owner,
                               Step(gathering, [gathering](std::optional<std::int32_t> count) {
                                 gathering->value.members_count = count;
                               }));
        const MemberAccount& created = session_.current_user;
        club_.LoginAccount(owner, created.nick, created.password,
                           Step(gathering, [this, owner, gathering,
                                            password = created.password](LoginReply login) {
                             if (login.ok) AdoptLogin(std::move(login.user), password);
                             ReadRecordAndPlaceInto(club_, session_, owner, gathering,
                                                    /*full=*/true);
                             const MemberAccount& member = session_.current_user;
                             club_.ReadPersonalInfo(
                                 owner, member.nick, Step(gathering, [this](PersonalInfo info) {
                                   session_.current_user.personal_info = std::move(info);
                                 }));
                           }));
      });
}

void AccountWorkflow::LogIn(QObject* owner, AccountPages pages,
                            std::function<void(LoginOutcome)> done) {
  const MemberAccount& user = session_.current_user;
  club_.LoginAccount(
      owner, user.nick, user.password,
      [this, owner, password = user.password, pages = std::move(pages),
       done = std::move(done)](LoginReply login) mutable {
        if (!login.ok) {
          pages.own_record_read = false;
          pages.members_count.reset();
          done({false, login.club_busy, std::move(pages)});
          return;
        }
        AdoptLogin(std::move(login.user), password);
        session_.account_state = AccountState::kLoggedIn;
        const auto gathering = Gather<AccountPages>(std::move(pages), [done](AccountPages read) {
          done({true, false, std::move(read)});
        });
        const MemberAccount& member = session_.current_user;
        ReadRecordAndPlaceInto(club_, session_, owner, gathering, /*full=*/false);
        club_.CountClubMembers(owner,
                               Step(gathering, [gathering](std::optional<std::int32_t> count) {
                                 gathering->value.members_count = count;
                               }));
        club_.LoadPhoto(owner, member.nick,
                        Step(gathering, [this, gathering](std::optional<std::string> photo) {
                          gathering->value.player_photo_loaded = photo.has_value();
                          if (photo) session_.photo_slots[0] = std::move(*photo);
                        }));
        club_.ReadPersonalInfo(owner, member.nick, Step(gathering, [this](PersonalInfo info) {
                                 session_.current_user.personal_info = std::move(info);
                               }));
        ReadChairmanInto(club_, session_, owner, gathering);
      });
}

AccountPages AccountWorkflow::SignOut(AccountPages pages) {
  session_.account_state = AccountState::kNobody;
  MemberAccount& user = session_.current_user;
  user.kezs_balance = user.reserved_r05 = user.reserved_r06 = 0;
  pages.player_photo_loaded = false;
  return pages;
}

AccountState AccountWorkflow::ChooseRatedGame(bool rated) {
  AccountState& state = session_.account_state;
  if (rated && state == AccountState::kLoggedIn) state = AccountState::kRated;
  if (!rated && state == AccountState::kRated) state = AccountState::kLoggedIn;
  return state;
}

void AccountWorkflow::StartAccountForm() {
  if (session_.account_state != AccountState::kNobody) return;
  MemberAccount& user = session_.current_user;
  user.city.clear();
  user.country_code = "1-001";
  user.country_name = "Russia";
  user.sex = 'M';
  user.email.clear();
  user.registered_on = kNoRegistrationDate;
}

void AccountWorkflow::ReadPagesInBackground(QObject* owner, AccountPages start,
                                            std::function<void(const AccountPages&)> arrived,
                                            std::function<void(AccountPages)> done) {
  const auto gathering = Gather<AccountPages>(std::move(start), std::move(done));
  gathering->arrived = std::move(arrived);
  const auto step = [gathering](auto apply) { return Step(gathering, std::move(apply)); };
  const bool member = session_.account_state != AccountState::kNobody;
  const std::string nick = session_.current_user.nick;
  if (!member) {
    gathering->value.own_record_read = false;
    gathering->value.player_photo_loaded = false;
  }
  const std::string shown_chairman = gathering->value.top_ten.list[0].nick;

  club_.ReadRatedTopTen(owner,
                        step([this, owner, gathering, shown_chairman](RatedTopTenReply top_ten) {
                          gathering->value.top_ten = std::move(top_ten);
                          if (gathering->value.top_ten.list[0].nick != shown_chairman)
                            gathering->value.chairman_info = {};
                          ReadChairmanInto(club_, session_, owner, gathering);
                        }));
  if (member) ReadRecordAndPlaceInto(club_, session_, owner, gathering, /*full=*/false);
  club_.CountClubMembers(owner, step([gathering](std::optional<std::int32_t> count) {
                           gathering->value.members_count = count;
                         }));
  if (member) {
    club_.LoadPhoto(owner, nick, step([this, gathering](std::optional<std::string> photo) {
                      gathering->value.player_photo_loaded = photo.has_value();
                      if (photo) session_.photo_slots[0] = std::move(*photo);
                    }));
    club_.ReadPersonalInfo(owner, nick, step([this](PersonalInfo info) {
                             session_.current_user.personal_info = std::move(info);
                           }));
  }
}

void AccountWorkflow::RefreshOwnRecordInBackground(QObject* owner, std::function<void(bool)> done) {
  if (session_.account_state == AccountState::kNobody) {
    // Still from the event loop, as every answer.
    QTimer::singleShot(0, owner, [done = std::move(done)] { done(false); });
    return;
  }
  const MemberAccount& user = session_.current_user;
  club_.ReadGameRecord(owner, user.nick, user.password,
                       [this, owner, done = std::move(done)](GameRecordReply reply) {
                         if (!reply.ok) {
                           done(false);
                           return;
                         }
                         session_.current_game = std::move(reply.record);
                         club_.ReadRatingPlace(owner, session_.current_game.rating,
                                               [this, done](std::optional<std::int32_t> place) {
                                                 if (place)
                                                   session_.current_game.rating_place = *place;
                                                 done(true);
                                               });
                       });
}

void AccountWorkflow::RefreshTopTenInBackground(QObject* owner,
                                                std::function<void(RatedTopTenReply)> done) {
  club_.ReadRatedTopTen(owner, std::move(done));
}

AccountPages AccountWorkflow::ReadPages() {
  const bool member = session_.account_state != AccountState::kNobody;
  AccountPages pages;
  pages.top_ten = club_.ReadRatedTopTen();
  if (member) pages.own_record_read = ReadOwnRecord();
  pages.members_count = club_.CountClubMembers();
  if (member) {
    const std::string& nick = session_.current_user.nick;
    pages.player_photo_loaded = club_.LoadPhoto(session_, nick, 1);
    session_.current_user.personal_info = club_.ReadPersonalInfo(nick);
  }
  return RefreshChairman(std::move(pages));
}

AccountPages AccountWorkflow::RefreshOwnRecord(AccountPages pages) {
  if (session_.account_state != AccountState::kNobody) pages.own_record_read = ReadOwnRecord();
  return pages;
}

AccountPages AccountWorkflow::RefreshTopTen(AccountPages pages) {
  pages.top_ten = club_.ReadRatedTopTen();
  return pages;
}

AccountPages AccountWorkflow::RefreshChairman(AccountPages pages) {
  const std::string& nick = pages.top_ten.list[0].nick;
  if (!pages.top_ten.ok || nick.empty()) {
    pages.chairman_photo_loaded = false;
    return pages;
  }
  PersonalInfo info = club_.ReadPersonalInfo(nick);
  if (!(info == PersonalInfo{})) pages.chairman_info = std::move(info);
  pages.chairman_photo_loaded = club_.LoadPhoto(session_, nick, 2);
  return pages;
}

void AccountWorkflow::RefreshChairmanInBackground(QObject* owner, AccountPages pages,
                                                  std::function<void(AccountPages)> done) {
  const auto gathering = Gather<AccountPages>(std::move(pages), std::move(done));
  ReadChairmanInto(club_, session_, owner, gathering);
  if (gathering->out == 0)
    AnswerLater(owner, [gathering] { gathering->done(std::move(gathering->value)); });
}

namespace {

// The texts as the club keeps them: only what its 8-bit code page holds,
// with every "$" and "~" a space.
PersonalInfo AsTheClubKeepsThem(const PersonalInfo& typed) {
  PersonalInfo info;
  for (const auto text : kPersonalInfoRecordOrder)
    info.*text = Cp1251ToUtf8(Utf8ToCp1251(typed.*text));
  return CleanPersonalInfo(std::move(info));
}

}  // namespace

bool AccountWorkflow::SavePersonalInfo(const PersonalInfo& typed) {
  const std::string& nick = session_.current_user.nick;
  if (!club_.SavePersonalInfo(nick, AsTheClubKeepsThem(typed))) return false;
  session_.current_user.personal_info = club_.ReadPersonalInfo(nick);
  return true;
}

void AccountWorkflow::SavePersonalInfoInBackground(
    QObject* owner, const PersonalInfo& typed,
    std::function<void(std::optional<PersonalInfo>)> done) {
  const std::string nick = session_.current_user.nick;
  PersonalInfo kept = AsTheClubKeepsThem(typed);
  club_.SavePersonalInfo(
      owner, nick, kept, [this, owner, nick, kept, done = std::move(done)](bool saved) mutable {
        if (!saved) {
          done(std::nullopt);
          return;
        }
        club_.ReadPersonalInfo(owner, nick,
                               [this, kept = std::move(kept), done](PersonalInfo read) mutable {
                                 session_.current_user.personal_info = std::move(read);
                                 done(std::move(kept));
                               });
      });
}

void AccountWorkflow::UploadPhotoInBackground(QObject* owner, std::string jpeg,
                                              std::function<void(bool)> done) {
  const MemberAccount& user = session_.current_user;
  club_.UploadPhoto(owner, user.nick, user.password, std::move(jpeg), std::move(done));
}

bool AccountWorkflow::UploadPhoto(const std::string& jpeg) {
  const MemberAccount& user = session_.current_user;
  return club_.UploadPhoto(user.nick, user.password, jpeg);
}

bool AccountWorkflow::SaveUserFile() {
  const MemberAccount& user = session_.current_user;
  if (!WriteUserFile(user_file_, user.nick, user.scrambled_password)) return false;
  session_.user_file_saved = true;
  return true;
}

bool AccountWorkflow::DeleteUserFile() {
  if (!braxo::DeleteUserFile(user_file_)) return false;
  session_.user_file_saved = false;
  return true;
}

}  // namespace braxo
