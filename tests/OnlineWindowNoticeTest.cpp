// What the desktop game shows of its room in its window: over the whole window before the
// game (the notice, the creator's link and whether it is on the clipboard), then the input
// delay and the notice beside or below the picture, or over its border while the game
// stands still; a relay never reached said as such.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/live/WindowNotice.h"

namespace {

using online::EndReason;
using online::NoSide;
using online::Role;
using online::Status;
using online::live::RoomView;
using online::live::WindowNotice;
using platform::host::Notice;
using platform::host::NoticeArea;
using Phase = online::Status::Phase;

// Expected notices use this constant too, so a creator's row checks that the link comes through
// unaltered from the room to the window.
const std::string Link = "http://127.0.0.1:8765/#room=abcdefghijkmnpqr";
const std::string Relay = "ws://127.0.0.1:8765/online?room=abcdefghijkmnpqr";
// Text colours of the expected lines: the link is yellow, the state of the game white, and side
// information such as the delay or the relay's address grey.
constexpr std::uint8_t Grey = 7, Yellow = 14, White = 15;

// One row of the table below. Rows are filled by position, so the order of these fields must match
// the order in the braces there.
struct Case {
  const char* name;
  Status status;
  RoomView room;
  Notice shown;
};

// Sets just the phase and the role; the other fields keep the defaults of Status. A role of
// nullopt stands for a machine that has no seat yet.
Status With(Phase phase, std::optional<Role> role) {
  Status status;
  status.phase = phase;
  status.role = role;
  return status;
}

// The delay of 40 is what the expected line "Opóźnienie klawiszy: 40 ms" is made from; change both
// together.
Status Playing(Role role) {
  Status status = With(Phase::Playing, role);
  status.delay = 40;
  return status;
}

// Takes the status by value, so a row can set one more flag within its own initializer and leave
// no trace in other rows.
template <typename Change>
Status Changed(Status status, Change change) {
  change(status);
  return status;
}

// Pass NoSide when the end is not owed to either player, as in the rows where the relay stayed
// away.
Status Ended(EndReason reason, std::uint8_t side, std::optional<Role> role) {
  Status status = With(Phase::Ended, role);
  status.ended = online::Ended{reason, side};
  return status;
}

TEST(OnlineWindowNotice, WhatTheWindowShowsOfTheRoom) {
  // Serves two rows: the link shows while the phase is WaitingForGuest and is gone in Starting,
  // though the room is the same.
  const RoomView creator{Link, true, Relay, true, false, false, false};
  RoomView notCopied = creator;
  notCopied.linkCopied = false;
  const RoomView guest{"", false, Relay, true, false, false, false};
  // The views below are copied from one another, so their order matters: a flag set here carries
  // into firstAttempt and unreachableStopped.
  RoomView unreachable = guest;
  unreachable.relayReached = false;
  unreachable.attemptFailed = true;
  RoomView firstAttempt = unreachable;
  // With the relay unreached, this flag alone parts "Łączę z serwerem gry…" from "Nie mogę
  // połączyć się…" with the address under it.
  firstAttempt.attemptFailed = false;
  RoomView unreachableStopped = unreachable;
  unreachableStopped.stopped = true;
  RoomView playing = guest;
  playing.started = true;
  RoomView playingStopped = playing;
  // Started and stopped gives BandsOrBorder, so the picture stays visible; unreachableStopped
  // never started and gets Cover.
  playingStopped.stopped = true;
  RoomView lostBeforeStart = guest;
  // relayReached stays true from guest, so the failed attempt must read as a lost connection, not
  // as a relay never reached.
  lostBeforeStart.attemptFailed = true;

  // Shown in plain play; when the game waits or catches up, that message takes its place under the
  // delay.
  const std::string lead = "Grasz lewą paletką (w i s albo strzałki).";
  const std::vector<Case> cases{
      {"creator waiting",
       With(Phase::WaitingForGuest, Role::Right),
       creator,
       {{{"Pokój otwarty. Wyślij ten link drugiemu graczowi:", White},
         {Link, Yellow},
         {"Link skopiowany do schowka.", Grey}},
        NoticeArea::Cover}},
      {"link not on the clipboard",
       With(Phase::WaitingForGuest, Role::Right),
       notCopied,
       {{{"Pokój otwarty. Wyślij ten link drugiemu graczowi:", White}, {Link, Yellow}}, NoticeArea::Cover}},
      {"guest come", With(Phase::Starting, Role::Right), creator,
       {{{"Drugi gracz dołączył. Zaczynamy…", White}}, NoticeArea::Cover}},
      {"first attempt", With(Phase::Connecting, std::nullopt), firstAttempt,
       {{{"Łączę z serwerem gry…", White}}, NoticeArea::Cover}},
      {"relay not reached",
       With(Phase::Connecting, std::nullopt),
       unreachable,
       {{{"Nie mogę połączyć się z serwerem gry. Próbuję dalej…", White}, {Relay, Grey}}, NoticeArea::Cover}},
      {"relay never reached, given up",
       Ended(EndReason::StayedAway, NoSide, std::nullopt),
       unreachableStopped,
       {{{"Nie udało się połączyć z serwerem gry.", White}, {Relay, Grey}, {"Dowolny klawisz kończy grę.", Grey}},
        NoticeArea::Cover}},
      {"lost after it was reached",
       Changed(With(Phase::Starting, Role::Left), [](Status& s) { s.connectionLost = true; }),
       lostBeforeStart,
       {{{"Utracono połączenie z serwerem gry. Łączę ponownie…", White}}, NoticeArea::Cover}},
      {"playing", Playing(Role::Left), playing,
       {{{"Opóźnienie klawiszy: 40 ms", Grey}, {lead, White}}, NoticeArea::Bands}},
      {"waiting for the other",
       Changed(Playing(Role::Left), [](Status& s) { s.waitingForPeer = true; }),
       playing,
       {{{"Opóźnienie klawiszy: 40 ms", Grey}, {"Czekam na drugiego gracza…", White}}, NoticeArea::BandsOrBorder}},
      {"the other's connection lost",
       Changed(Playing(Role::Left), [](Status& s) { s.peerLost = true; }),
       playing,
       {{{"Opóźnienie klawiszy: 40 ms", Grey}, {"Drugi gracz stracił połączenie. Czekam na niego (do 15 sekund)…", White}},
        NoticeArea::BandsOrBorder}},
      {"catching up", Changed(Playing(Role::Left), [](Status& s) { s.catchingUp = true; }), playing,
       {{{"Opóźnienie klawiszy: 40 ms", Grey}, {"Nadrabiam grę…", White}}, NoticeArea::BandsOrBorder}},
      {"the other left",
       Ended(EndReason::Left, 0, Role::Left),
       playingStopped,
       {{{"Drugi gracz wyszedł z gry.", White}, {"Dowolny klawisz kończy grę.", Grey}}, NoticeArea::BandsOrBorder}},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the name tells which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(WindowNotice(c.status, c.room), c.shown) << c.name;
}

TEST(OnlineWindowNotice, TheTitleAndStderrSayTheRelayWasNotReached) {
  RoomView room{"", false, Relay, false, true, false, false};
  EXPECT_EQ(online::live::MainNotice(With(Phase::Connecting, std::nullopt), room),
            "Nie mogę połączyć się z serwerem gry. Próbuję dalej…");
  // Only this flag changes. StayedAway now reads as a connection broken too long, where the
  // table's row with an unreached relay says connecting failed.
  room.relayReached = true;
  EXPECT_EQ(online::live::MainNotice(Ended(EndReason::StayedAway, NoSide, std::nullopt), room),
            "Połączenie z serwerem gry było zerwane zbyt długo.");
}

}  // namespace
