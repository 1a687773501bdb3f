// Sequential text files in the current directory, read and written as numbers in the game's
// number forms or as lines. Every failure is reported to the caller, who decides what to do.
// A TextFile owns its descriptor: the destructor closes it, and a written file that was never
// closed successfully leaves no temporary file behind.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace zanthe {

// What opening a file for reading found.
enum class OpenResult : uint8_t {
  kOpened,   // a regular file, open for reading
  kMissing,  // nothing by that name
  kRefused,  // something is there but cannot be read as a file (see TextFile::error)
};

// The error code used for a name that is there but is no regular file (a FIFO, a device, a
// directory): such a thing may block or never end, so it is never read.
inline constexpr int kNotRegularFile = -1;

// The longest line any state file holds is well under this; a longer one is damage.
inline constexpr int kStateLineLimit = 256;
// No state file the game writes has more than 26 lines: a larger file is damage, found from its
// size before anything of it is read.
inline constexpr long kStateFileSizeLimit = 32L * kStateLineLimit;

struct TextFile {
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  int fd = -1;
  bool writing = false;
  bool failed = false;   // a write failed; Close then removes the temporary file
  bool damaged = false;  // reading ended at a NUL, an over-long line or a read error
  int error = 0;         // errno of the first failure (or kNotRegularFile), 0 when none
  int column = 1;        // print position of the line being written (1-based)
  int lineLimit = 0;     // reading: the longest line allowed (0: any length)
  int lineLength = 0;    // reading: bytes of the current line so far
  int lastByte = -1;     // reading: the byte taken last
  int bufferPos = 0;
  int bufferLength = 0;
  bool atEnd = false;
  char finalName[64] = {};
  char tempName[sizeof finalName + 16] = {};  // the name and a unique suffix
  char buffer[4096] = {};
};

// Reading. The file is opened without blocking and used only when the descriptor is a regular
// file. With `lineLimit` > 0 the file is read as a state file: a NUL byte or a line longer than
// the limit ends the reading as damage, and a file larger than kStateFileSizeLimit is damage
// from its first byte.
OpenResult OpenForRead(TextFile& f, const char* name, int lineLimit = 0);
// Reads the next number: skips blanks and line ends, ends at a blank, comma or line end.
// False at end of file, at damage, when the text there is not a number, or when the file ends
// inside the number (a file cut short).
bool ReadNumber(TextFile& f, double& value);
// Reads the next line without its line end (a carriage return before the line feed is dropped);
// the part of a line beyond the text's capacity is skipped without being kept. False at end.
bool ReadLine(TextFile& f, Text<256>& line);
bool AtEnd(TextFile& f);
// After the last item read: true when the file ends right after the line end of that item's
// line (CR LF, or LF alone), with nothing but blanks before it.
bool EndsAfterLastLine(TextFile& f);
// True when reading stopped because the file could not be read (not for damage in the text).
bool ReadFailed(const TextFile& f);

// Writing goes to a new temporary file with a random name beside the final one, created
// exclusively and never through a link; Close flushes it and renames it over the old file, so
// that a failed or interrupted write never loses the previous contents and a link at the final
// name is replaced, never written through.
bool OpenForWrite(TextFile& f, const char* name);
// Integer form: sign place, digits, one trailing blank (" 5 ", "-1 ").
void WriteInteger(TextFile& f, double value);
// Single-precision form: up to seven significant digits, no trailing zeros, no leading zero.
void WriteSingle(TextFile& f, float value);
// Zone form: pads with blanks so that the next item starts at position 1 + 14k.
void NextZone(TextFile& f);
void WriteText(TextFile& f, std::string_view text);
void EndLine(TextFile& f);  // carriage return and line feed
// Closes the file; for a written file true only when everything reached the disk and the file
// took the final name (otherwise `error` says why).
bool Close(TextFile& f);
// Deletes a file; false when it did not exist or could not be deleted.
bool DeleteFile(const char* name);

// The reason for an error code of a TextFile, for messages.
const char* FileErrorText(int error);

// The number text of the game's files, without padding: " 5 ", "-1 ", " .5 ".
Text<32> IntegerText(double value);
Text<32> SingleText(float value);

}  // namespace zanthe
