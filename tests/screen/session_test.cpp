// Keys through the scripted backend, and the key buffer of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "screen/testing/testing.h"
#include "screen/units/keys.h"

namespace screen::testing {
namespace {

// The program run by the session is a plain function with no access to the test's locals, so it
// records the keys it gets here.
std::vector<std::string> g_seen;

// Reads a key, beeps, then polls twice; ends on "q".
void ReadThenPoll() {
  for (;;) {
    $PbCheckTrapMsg();
    std::string k = $PfINPUT241(1);
    g_seen.push_back("read:" + k);
    $PsBEEP();
    $PbCheckTrapMsg();
    g_seen.push_back("poll:" + $PfINKEY24());
    $PbCheckTrapMsg();
    g_seen.push_back("poll:" + $PfINKEY24());
    // The test for "q" looks at the key that was read, and only after both polls. A "q" taken by a
    // poll does not end the program.
    if (k == "q") $PsEND();
  }
}

TEST(Session, KeysAreTakenInTypingOrderAndEmptyPollsGiveNothing) {
  g_seen.clear();
  Session s;
  s.Start(ReadThenPoll);
  EXPECT_EQ(s.state(), State::kWaiting);
  s.Type("ab\r");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"read:a", "poll:b", "poll:\r"}));
  EXPECT_EQ(s.state(), State::kWaiting);
  // The read takes "1" and the first poll takes "q", so the second finds nothing and the program
  // goes round to wait again.
  s.Type("１q");  // a full-width digit counts as the digit
  EXPECT_EQ(g_seen,
            (std::vector<std::string>{"read:a", "poll:b", "poll:\r", "read:1", "poll:q", "poll:"}));
  EXPECT_EQ(s.state(), State::kWaiting);
  EXPECT_EQ(s.beeps(), 2);
  // One key was taken before the first beep; the second comes after "a", "b", "\r" and "1", four
  // keys.
  EXPECT_EQ(s.beep_marks(), (std::vector<int>{1, 4})) << "keys read before each beep";
}

void EndAfterOneKey() {
  $PfINPUT241(1);
  $PsEND();
}

void PollForever() {
  for (;;) {
    $PbCheckTrapMsg();
    if ($PfINKEY24() == " ") return;
  }
}

TEST(Session, RunStopsAtEndAtIdlePollingAndAtReturn) {
  {
    Session s;
    s.Start(EndAfterOneKey);
    s.Type("xyz");
    EXPECT_TRUE(s.ended());
    // The program took "x" and ended, which leaves "y" and "z".
    EXPECT_EQ(s.keys_left(), 2u);
    s.Type("more");  // an ended program takes nothing
    EXPECT_TRUE(s.ended());
  }
  {
    Session s;
    s.Start(PollForever);
    EXPECT_EQ(s.state(), State::kIdle);
    // The "a" is polled and ignored; the space makes the function return, a state distinct from
    // ending through $PsEND.
    s.Type("a ");
    EXPECT_EQ(s.state(), State::kReturned);
  }
  {
    Session s;
    s.Start(PollForever);  // destroyed while it idles
  }
}

TEST(Script, ReturnAndBackslashEscapes) {
  // The script itself reads 31\r2\\x\n. Only the return and the doubled backslash are decoded; the
  // unknown \n stays as two characters.
  EXPECT_EQ(DecodeScript("31\\r2\\\\x\\n"), "31\r2\\x\\n");
}

TEST(KeyBuffer, KeepsTypingOrderAndDropsTheNewestWhenFull) {
  KeyBuffer buffer;
  for (std::size_t i = 0; i < KeyBuffer::kCapacity + 10; ++i)
    buffer.Push(std::to_string(i));
  EXPECT_EQ(buffer.size(), KeyBuffer::kCapacity);
  // The ten keys pushed after the buffer filled are the ones lost, so "0" to kCapacity - 1 come
  // out below.
  EXPECT_EQ(buffer.dropped(), 10u);
  std::string key;
  for (std::size_t i = 0; i < KeyBuffer::kCapacity; ++i) {
    ASSERT_TRUE(buffer.Pop(key));
    ASSERT_EQ(key, std::to_string(i));
  }
  EXPECT_FALSE(buffer.Pop(key));
}

TEST(Keys, FullWidthDigitsCountAsDigits) {
  EXPECT_EQ(KeyForCharacter(U'０'), "0");
  EXPECT_EQ(KeyForCharacter(U'９'), "9");
  // Only digits are folded to their ordinary form; a full-width letter stays as typed.
  EXPECT_EQ(KeyForCharacter(U'ａ'), "ａ");
  EXPECT_EQ(KeysForText("1２\r").size(), 3u);
}

}  // namespace
}  // namespace screen::testing
