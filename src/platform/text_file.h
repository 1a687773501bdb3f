// Sequential text files in the current directory, read and written as numbers in the game's
// number forms or as lines. Every failure is reported to the caller, who decides what to do.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/text.h"

namespace zanthe {

struct TextFile {
  std::FILE* file = nullptr;
  bool writing = false;
  bool failed = false;  // a write failed; Close then removes the temporary file
  int column = 1;       // print position of the line being written (1-based)
  char finalName[64] = {};
  char tempName[80] = {};
};

// Reading.
bool OpenForRead(TextFile& f, const char* name);
// Reads the next number: skips blanks and line ends, ends at a blank, comma or line end.
// False at end of file or when the text there is not a number.
bool ReadNumber(TextFile& f, double& value);
// Reads the next line without its line end (a carriage return before the line feed is dropped);
// a line longer than the text is cut. False at end of file.
bool ReadLine(TextFile& f, Text<256>& line);
bool AtEnd(TextFile& f);

// Writing goes to a temporary file beside the final one; Close flushes it and renames it over the
// old file, so that a failed or interrupted write never loses the previous contents.
bool OpenForWrite(TextFile& f, const char* name);
// Integer form: sign place, digits, one trailing blank (" 5 ", "-1 ").
void WriteInteger(TextFile& f, double value);
// Single-precision form: up to seven significant digits, no trailing zeros, no leading zero.
void WriteSingle(TextFile& f, float value);
// Zone form: pads with blanks so that the next item starts at position 1 + 14k.
void NextZone(TextFile& f);
void WriteText(TextFile& f, std::string_view text);
void EndLine(TextFile& f);  // carriage return and line feed
// Closes the file; for a written file true only when everything reached the disk.
bool Close(TextFile& f);
// Deletes a file; false when it did not exist or could not be deleted.
bool DeleteFile(const char* name);
bool FileExists(const char* name);

// The number text of the game's files, without padding: " 5 ", "-1 ", " .5 ".
Text<32> IntegerText(double value);
Text<32> SingleText(float value);

}  // namespace zanthe
