// The keyboard buffer: bytes in the order typed, a two-byte key as 0 and its scan code,
// room for 15 keystrokes, and a keystroke that does not fit dropped whole.
#include <gtest/gtest.h>

#include <vector>

#include "platform/KeyBuffer.h"
#include "platform/KeyNames.h"

namespace {

using platform::KeyBuffer;
using platform::Keystroke;

std::vector<int> Drain(KeyBuffer& keys) {
  std::vector<int> bytes;
  while (!keys.Empty())
    bytes.push_back(keys.Pop());
  return bytes;
}

TEST(KeyBuffer, BytesInTheOrderTyped) {
  KeyBuffer keys;
  EXPECT_TRUE(keys.Empty());
  keys.Push(Keystroke::Character('w'));
  keys.Push(Keystroke::Extended(72));
  keys.Push(Keystroke::Character(13));
  keys.Push(Keystroke::Extended(80));
  EXPECT_EQ(Drain(keys), (std::vector<int>{119, 0, 72, 13, 0, 80}));
}

TEST(KeyBuffer, SecondByteOfAnArrowWaitsOnItsOwn) {
  KeyBuffer keys;
  keys.Push(Keystroke::Extended(80));
  EXPECT_EQ(keys.Size(), 1u);
  EXPECT_EQ(keys.Pop(), 0);
  EXPECT_FALSE(keys.Empty());  // the scan code is still waiting
  EXPECT_EQ(keys.Size(), 0u);  // but its place is free again
  EXPECT_EQ(keys.Pop(), 80);
  EXPECT_TRUE(keys.Empty());
}

TEST(KeyBuffer, FifteenKeystrokesTwoByteKeysCountOnce) {
  KeyBuffer keys;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(keys.Push(i % 2 == 0 ? Keystroke::Extended(72) : Keystroke::Character('s'))) << i;
  }
  EXPECT_EQ(keys.Size(), KeyBuffer::Capacity);
  // Full: both kinds of keystroke are refused whole.
  EXPECT_FALSE(keys.Push(Keystroke::Character('w')));
  EXPECT_FALSE(keys.Push(Keystroke::Extended(80)));
  std::vector<int> want;
  for (int i = 0; i < 15; ++i) {
    if (i % 2 == 0) {
      want.insert(want.end(), {0, 72});
    } else {
      want.push_back('s');
    }
  }
  EXPECT_EQ(Drain(keys), want);  // 23 bytes, no 80 and no half key among them
}

TEST(KeyBuffer, TakingAKeyMakesRoomForOneMore) {
  KeyBuffer keys;
  for (int i = 0; i < 15; ++i)
    keys.Push(Keystroke::Character('a'));
  EXPECT_FALSE(keys.Push(Keystroke::Character('b')));
  EXPECT_EQ(keys.Pop(), 'a');
  EXPECT_TRUE(keys.Push(Keystroke::Extended(75)));
  EXPECT_FALSE(keys.Push(Keystroke::Character('c')));
  std::vector<int> bytes = Drain(keys);
  ASSERT_EQ(bytes.size(), 16u);  // 14 a's, then 0 and 75
  EXPECT_EQ(bytes[13], 'a');
  EXPECT_EQ(bytes[14], 0);
  EXPECT_EQ(bytes[15], 75);
}

TEST(KeyBuffer, ReadingAnEmptyBufferGivesZero) {
  KeyBuffer keys;
  EXPECT_EQ(keys.Pop(), 0);
  EXPECT_TRUE(keys.Empty());
}

struct NameCase {
  const char* name;
  std::vector<int> bytes;
};

TEST(KeyBufferNames, BytesOfEachName) {
  const NameCase cases[] = {
      {"Enter", {13}},
      {"Esc", {27}},
      {"Space", {32}},
      {"Up", {0, 72}},
      {"Down", {0, 80}},
      {"Left", {0, 75}},
      {"Right", {0, 77}},
      {"w", {119}},
      {"s", {115}},
      // The capitals H and P have the codes of the arrows' second bytes, so they act as arrows.
      {"H", {72}},
      {"P", {80}},
      {"~", {126}},
      {"!", {33}},
  };
  for (const NameCase& test : cases) {
    const auto key = platform::KeystrokeNamed(test.name);
    ASSERT_TRUE(key) << test.name;
    KeyBuffer keys;
    keys.Push(*key);
    EXPECT_EQ(Drain(keys), test.bytes) << test.name;
  }
  for (const char* unknown : {"", "enter", "UP", "ww", " ", "F1"}) {
    EXPECT_FALSE(platform::KeystrokeNamed(unknown)) << "'" << unknown << "'";
  }
}

}  // namespace
