// Keys, traps, the timer, the tone queue, the command line and random numbers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/platform.h"
#include "platform/platform_state.h"
#include "support/scripted_host.h"

namespace zanthe {
namespace {

int f1Runs = 0;
int timerRuns = 0;
void CountF1() {
  ++f1Runs;
}
void CountTimer() {
  ++timerRuns;
}

// Polls until the host had a chance to deliver everything scheduled up to `seconds` from now.
void Spin(double seconds) {
  float start = Seconds();
  while (std::fabs(Seconds() - start) < seconds) IdleWaitUntil(start + seconds);
}

TEST(KeysTest, TrappedKeyRunsItsHandlerInsteadOfReachingPollKey) {
  ScriptedHost host;
  host.At(0.0, {ScriptedHost::FKey(1)}).At(0.5, {ScriptedHost::FKey(1)});
  host.Attach();
  f1Runs = 0;
  OnKey(TrapKey::kF1, CountF1);
  KeyEvents(TrapKey::kF1, true);
  Spin(0.2);
  EXPECT_EQ(f1Runs, 1);
  EXPECT_TRUE(PollKey().Empty());
  KeyEvents(TrapKey::kF1, false);
  Spin(0.5);
  EXPECT_EQ(f1Runs, 1);
  KeyPress k = PollKey();
  EXPECT_EQ(k.length, 2);
  EXPECT_EQ(k.code, 0);
  EXPECT_EQ(k.scan, 59);
}

TEST(KeysTest, OrdinaryKeysComeOutInOrderAndDiscardEmptiesTheQueue) {
  ScriptedHost host;
  host.At(0.0, ScriptedHost::Keys("ab")).At(0.3, ScriptedHost::Keys("c"));
  host.Attach();
  Spin(0.1);
  EXPECT_TRUE(PollKey().Is('a'));
  EXPECT_TRUE(PollKey().Is('b'));
  EXPECT_TRUE(PollKey().Empty());
  Spin(0.4);
  DiscardKeys();
  EXPECT_TRUE(PollKey().Empty());
}

// A search that skips polls (a subtree taken whole) looks at the host on the call where
// PollKey would have: here the tenth.
TEST(KeysTest, SkippedPollsLookAtTheHostWherePollKeyWould) {
  ScriptedHost host;
  host.At(0.0, ScriptedHost::Keys("x"));
  host.Attach();
  poll_detail::countdown = 10;
  EXPECT_FALSE(KeysWaitingAfter(5));
  EXPECT_FALSE(KeysWaitingAfter(4));
  EXPECT_TRUE(KeysWaitingAfter(1));
  // Once a key is queued every poll answers at once.
  EXPECT_TRUE(KeysWaitingAfter(1000));
  EXPECT_TRUE(PollKey().Is('x'));
  EXPECT_FALSE(KeysWaitingAfter(1));
  EXPECT_EQ(poll_detail::countdown, kPollStride - 1);
}

int nested = 0;
int maxNested = 0;
void SlowF2() {
  ++nested;
  if (nested > maxNested) maxNested = nested;
  Spin(0.5);  // waits with dispatch inside the handler
  --nested;
}

TEST(KeysTest, EventOfTheKindBeingHandledWaitsWhileOthersRun) {
  ScriptedHost host;
  host.At(0.0, {ScriptedHost::FKey(2)}).At(0.1, {ScriptedHost::FKey(2)});
  host.Attach();
  nested = maxNested = timerRuns = 0;
  OnKey(TrapKey::kF2, SlowF2);
  KeyEvents(TrapKey::kF2, true);
  OnTimer(1.0, CountTimer);
  TimerEvents(true);
  Spin(2.5);
  EXPECT_EQ(maxNested, 1);  // the second F2 waited for the first handler
  EXPECT_GE(timerRuns, 2);  // the timer ran meanwhile
}

TEST(TimerTest, SecondsWhileDisabledAreLost) {
  ScriptedHost host;
  host.Attach();
  timerRuns = 0;
  OnTimer(1.0, CountTimer);
  TimerEvents(true);
  Spin(3.05);
  EXPECT_EQ(timerRuns, 3);
  TimerEvents(false);
  Spin(5);
  EXPECT_EQ(timerRuns, 3);
  TimerEvents(true);
  Spin(1.05);
  EXPECT_EQ(timerRuns, 4);
}

TEST(ClockTest, SecondsMoveInClockTicks) {
  ScriptedHost host;
  host.Attach();
  float a = Seconds();
  float b = a;
  while (b == a) b = Seconds();
  EXPECT_NEAR(b - a, 1 / 18.2, 1e-3);
  EXPECT_EQ(TimeOfDay().view().substr(0, 5), "10:00");
}

TEST(SoundTest, TonesPlayOneAfterTheOtherAndNotesPendingReachesZeroAfterTheLast) {
  ScriptedHost host;
  host.Attach();
  double start = host.Now();
  Tone(100, 0.5);
  Tone(0, 0.1);
  EXPECT_EQ(NotesPending(), 2);
  WaitForSound();
  double elapsed = host.Now() - start;
  EXPECT_GE(elapsed, 0.6 / 18.2 - 1e-9);
  EXPECT_LT(elapsed, 0.6 / 18.2 + 0.002);
  ASSERT_EQ(host.Tones().size(), 2u);
  EXPECT_EQ(host.Tones()[0].frequency, 100);
  EXPECT_NEAR(host.Tones()[0].seconds, 0.5 / 18.2, 1e-12);
}

TEST(SoundTest, TuneNotesUseTheNoteTableAndTempo) {
  ScriptedHost host;
  host.Attach();
  PlayMusic("MBMLT255L64O3C>C<C#");
  ASSERT_EQ(host.Tones().size(), 3u);
  EXPECT_EQ(host.Tones()[0].frequency, 523);   // 4186 / 8, rounded
  EXPECT_EQ(host.Tones()[1].frequency, 1047);  // 4186 / 4 = 1046.5, a half rounded up
  EXPECT_EQ(host.Tones()[2].frequency, 554);   // 4435 / 8 = 554.375
  EXPECT_NEAR(host.Tones()[0].seconds, 240.0 / (255 * 64), 1e-12);
  EXPECT_EQ(NotesPending(), 3);  // MB: the tune plays in the background
  EXPECT_EQ(NoteFrequency(6, 11), 7902);
  EXPECT_EQ(NoteFrequency(0, 0), 65);  // 4186 / 64 = 65.4
}

TEST(CommandLineTest, LettersAnywhereInEitherCaseOutsideOptions) {
  struct Case {
    const char* line;
    const char* letters;  // the letters the line has
    const char* options;  // the options it has, blank-separated
  };
  const Case cases[] = {
      {"music x", "MSCX", ""},
      {"", "", ""},
      {"-D", "", "-D"},  // a word that begins with "-" is an option: its letters do not count
      {"--show-next ms", "MS", "--show-next"},
      {"d --window  C", "DC", "--window"},
  };
  ScriptedHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host.Attach(c.line);
    for (char letter : std::string("DMCSWHONEXT")) {
      const bool expected = std::string(c.letters).find(letter) != std::string::npos;
      EXPECT_EQ(CommandLineHas(letter), expected) << letter;
      EXPECT_EQ(CommandLineHas(static_cast<char>(std::tolower(letter))), expected) << letter;
    }
    for (const char* option : {"--show-next", "--window", "-D", "--show", "-"}) {
      const std::string words = std::string(" ") + c.options + " ";
      EXPECT_EQ(CommandLineHasOption(option),
                words.find(std::string(" ") + option + " ") != std::string::npos)
          << option;
    }
  }
}

TEST(RandomTest, UniformInUnitIntervalAndRepeatableForASeed) {
  ScriptedHost host;
  host.Attach();
  Seed(1234.5);
  double first[5];
  for (double& v : first) v = Random();
  Seed(1234.5);
  for (double v : first) EXPECT_EQ(Random(), v);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    double r = Random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace zanthe
