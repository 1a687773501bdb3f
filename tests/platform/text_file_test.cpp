// The number forms of the game's files, written and read.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

TEST(NumberTextTest, IntegerAndSingleForms) {
  EXPECT_EQ(IntegerText(5).view(), " 5 ");
  EXPECT_EQ(IntegerText(-1).view(), "-1 ");
  EXPECT_EQ(IntegerText(95).view(), " 95 ");
  EXPECT_EQ(SingleText(1.0f).view(), " 1 ");
  EXPECT_EQ(SingleText(0.5f).view(), " .5 ");
  EXPECT_EQ(SingleText(2.3f).view(), " 2.3 ");
  EXPECT_EQ(SingleText(9.9f).view(), " 9.9 ");
  EXPECT_EQ(SingleText(-0.5f).view(), "-.5 ");
}

TEST(TextFileTest, ZoneFormPutsItemsAtFourteenColumnSteps) {
  testing::TempDir dir;
  TextFile f;
  ASSERT_TRUE(OpenForWrite(f, "Z.TXT"));
  WriteInteger(f, 1);
  NextZone(f);
  WriteInteger(f, 2);
  NextZone(f);
  WriteSingle(f, 0.5f);
  NextZone(f);
  WriteInteger(f, 3);
  EndLine(f);
  ASSERT_TRUE(Close(f));
  std::string expected = " 1 ";
  expected += std::string(11, ' ') + " 2 " + std::string(11, ' ') + " .5 " + std::string(10, ' ') +
              " 3 \r\n";
  EXPECT_EQ(dir.Read("Z.TXT"), expected);
  EXPECT_EQ(expected.find(" 2 "), 14u);
  EXPECT_EQ(expected.find(" .5 "), 28u);
  EXPECT_EQ(expected.find(" 3 "), 42u);
}

TEST(TextFileTest, ReaderSkipsBlanksAndLineEndsAndStopsAtSeparators) {
  testing::TempDir dir;
  dir.Write("N.TXT", "  1 -2\r\n\r\n.5,3.25E1\n  -0 7\tx 9");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "N.TXT"), OpenResult::kOpened);
  double v = 0;
  double expected[] = {1, -2, 0.5, 32.5, 0, 7};
  for (double e : expected) {
    ASSERT_TRUE(ReadNumber(f, v));
    EXPECT_EQ(v, e);
  }
  EXPECT_FALSE(ReadNumber(f, v));  // "x" is not a number
  Close(f);
  TextFile missing;
  EXPECT_EQ(OpenForRead(missing, "NONE.TXT"), OpenResult::kMissing);
  EXPECT_FALSE(ReadNumber(missing, v));
}

TEST(TextFileTest, EndOfFileIsAFailure) {
  testing::TempDir dir;
  dir.Write("E.TXT", " 4 \r\n");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "E.TXT"), OpenResult::kOpened);
  double v = 0;
  EXPECT_TRUE(ReadNumber(f, v));
  EXPECT_FALSE(ReadNumber(f, v));
  Close(f);
}

TEST(TextFileTest, LinesDropTheCarriageReturnAndAreCut) {
  testing::TempDir dir;
  dir.Write("L.TXT", "one\r\ntwo\n\r\n" + std::string(300, 'x') + "\r\nlast");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "L.TXT"), OpenResult::kOpened);
  Text<256> line;
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "one");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "two");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.size(), 256);
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "last");
  EXPECT_TRUE(AtEnd(f));
  EXPECT_FALSE(ReadLine(f, line));
  Close(f);
}

TEST(TextFileTest, AFailedWriteKeepsThePreviousFile) {
  testing::TempDir dir;
  dir.Write("K.TXT", "old\r\n");
  TextFile f;
  ASSERT_TRUE(OpenForWrite(f, "K.TXT"));
  WriteText(f, "new");
  f.failed = true;  // as after a full disk
  EXPECT_FALSE(Close(f));
  EXPECT_EQ(dir.Read("K.TXT"), "old\r\n");
  ASSERT_TRUE(OpenForWrite(f, "K.TXT"));
  WriteText(f, "new");
  EndLine(f);
  EXPECT_TRUE(Close(f));
  EXPECT_EQ(dir.Read("K.TXT"), "new\r\n");
}

}  // namespace
}  // namespace zanthe
