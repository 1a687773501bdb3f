// Sequential text files with the game's number forms.
#include "platform/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/temporary_file.h"

namespace zanthe {

namespace {

// Items in zone form start in columns 1, 15, 29, ...
constexpr int kZoneWidth = 14;
// A token longer than this is no number the game writes.
constexpr int kTokenSize = 64;
// Random names tried for a temporary file before giving up.
constexpr int kTemporaryNameAttempts = 100;
// A new file's permissions before the umask, as any program's files.
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// Without entropy: a 64-bit linear congruential generator (Knuth's MMIX constants), its top byte
// taken each step.
constexpr uint64_t kLcgMultiplier = 6364136223846793005ull;
constexpr uint64_t kLcgIncrement = 1442695040888963407ull;
constexpr int kTopByteShift = 56;

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}

// A number as the files hold it: optional sign, digits with an optional point, optional exponent.
bool ParseNumber(const char* s, double& value) {
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return false;
  if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    int expDigits = 0;
    while (*p >= '0' && *p <= '9') ++p, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (*p != '\0') return false;
  char copy[64];
  std::snprintf(copy, sizeof copy, "%s", s);
  for (char* q = copy; *q; ++q)
    if (*q == 'D' || *q == 'd') *q = 'E';
  value = std::strtod(copy, nullptr);
  return std::isfinite(value);
}

constexpr int kEnd = -1;

// Records the first failure of a write and keeps its errno.
bool Fail(TextFile& f) {
  if (f.error == 0) f.error = errno;
  f.failed = true;
  return false;
}

// Hands the buffered bytes of a written file to the system.
bool Flush(TextFile& f) {
  int done = 0;
  while (done < f.bufferLength) {
    const ssize_t n = write(f.fd, f.buffer + done, static_cast<size_t>(f.bufferLength - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      f.bufferLength = 0;
      return Fail(f);
    }
    done += static_cast<int>(n);
  }
  f.bufferLength = 0;
  return true;
}

// Closes whatever is open and removes a temporary file that never took its final name.
void Reset(TextFile& f) {
  ForgetTemporaryFile(f.tempName);
  if (f.fd >= 0) close(f.fd);
  if (f.writing && f.tempName[0] != '\0') unlink(f.tempName);
  f.fd = -1;
  f.writing = f.failed = f.damaged = f.atEnd = false;
  f.error = 0;
  f.column = 1;
  f.lineLimit = f.lineLength = 0;
  f.lastByte = kEnd;
  f.bufferPos = f.bufferLength = 0;
  f.finalName[0] = f.tempName[0] = '\0';
}

// Fills the read buffer when it is empty; false at the end of the file or on a read error.
bool Fill(TextFile& f) {
  if (f.bufferPos < f.bufferLength) return true;
  if (f.atEnd || f.fd < 0) return false;
  for (;;) {
    const ssize_t n = read(f.fd, f.buffer, sizeof f.buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f.atEnd = true;
      if (n < 0) {
        f.error = errno;
        f.damaged = true;
      }
      return false;
    }
    f.bufferPos = 0;
    f.bufferLength = static_cast<int>(n);
    return true;
  }
}

int Peek(TextFile& f) {
  if (f.damaged || !Fill(f)) return kEnd;
  return static_cast<uint8_t>(f.buffer[f.bufferPos]);
}

// The next byte, or kEnd at the end of the file and from the first damage on: in a state file
// a NUL or a line longer than any the game writes.
int Get(TextFile& f) {
  const int c = Peek(f);
  if (c == kEnd) return kEnd;
  ++f.bufferPos;
  f.lineLength = c == '\n' ? 0 : f.lineLength + 1;
  if (f.lineLimit > 0 && (c == 0 || f.lineLength > f.lineLimit)) {
    f.damaged = true;
    f.atEnd = true;
    return kEnd;
  }
  f.lastByte = c;
  return c;
}

void RandomSuffix(char (&suffix)[kTemporarySuffixLength + 1]) {
  constexpr size_t kLetters = sizeof kTemporarySuffixCharacters - 1;
  uint8_t bytes[kTemporarySuffixLength] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy to be had: the clock still makes the name hard to guess, and O_EXCL makes
    // a clash harmless.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32);
    for (uint8_t& b : bytes) {
      x = x * kLcgMultiplier + kLcgIncrement;
      b = static_cast<uint8_t>(x >> kTopByteShift);
    }
  }
  for (int i = 0; i < kTemporarySuffixLength; ++i)
    suffix[i] = kTemporarySuffixCharacters[bytes[i] % kLetters];
  suffix[kTemporarySuffixLength] = '\0';
}

void Put(TextFile& f, std::string_view text) {
  f.column += static_cast<int>(text.size());
  if (f.fd < 0 || f.failed) return;
  for (char c : text) {
    if (f.bufferLength == static_cast<int>(sizeof f.buffer) && !Flush(f)) return;
    f.buffer[f.bufferLength++] = c;
  }
}

}  // namespace

Text<32> IntegerText(double value) {
  Text<32> t;
  double r = std::round(value);
  t.AddChar(r < 0 ? '-' : ' ');
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
  t.Add(buf).AddChar(' ');
  return t;
}

Text<32> SingleText(float value) {
  Text<32> t;
  t.AddChar(value < 0 ? '-' : ' ');
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", std::fabs(static_cast<double>(value)));
  // No leading zero before the point: 0.5 is written .5
  t.Add(buf[0] == '0' && buf[1] == '.' ? buf + 1 : buf).AddChar(' ');
  return t;
}

OpenResult OpenForRead(TextFile& f, const char* name, int lineLimit) {
  Reset(f);
  f.lineLimit = lineLimit;
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    f.error = errno;
    f.atEnd = true;
    return errno == ENOENT ? OpenResult::kMissing : OpenResult::kRefused;
  }
  // Checked on the descriptor itself, so nothing can be swapped in between check and use.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    f.error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    close(fd);
    f.atEnd = true;
    return OpenResult::kRefused;
  }
  f.fd = fd;
  // Reading a huge file through only to find it is not ours would keep the game waiting.
  if (lineLimit > 0 && info.st_size > kStateFileSizeLimit) f.damaged = f.atEnd = true;
  return OpenResult::kOpened;
}

bool ReadNumber(TextFile& f, double& value) {
  int c = Get(f);
  while (c != kEnd && (IsBlank(c) || IsLineEnd(c))) c = Get(f);
  if (c == kEnd) return false;
  char token[kTokenSize];
  int n = 0;
  while (c != kEnd && !IsBlank(c) && !IsLineEnd(c) && c != ',') {
    if (n == kTokenSize - 1) return false;  // far too long to be one of our numbers
    token[n++] = static_cast<char>(c);
    c = Get(f);
  }
  // Every number the game writes is followed by a blank or a line end: one that runs into the
  // end of the file was cut short.
  if (c == kEnd) return false;
  token[n] = '\0';
  return ParseNumber(token, value);
}

bool ReadLine(TextFile& f, Text<256>& line) {
  line.Clear();
  int c = Get(f);
  if (c == kEnd) return false;
  while (c != kEnd && c != '\n') {
    if (c == '\r') {
      int next = Peek(f);
      if (next == '\n' || next == kEnd) {
        Get(f);
        break;
      }
    } else {
      line.AddChar(static_cast<uint8_t>(c));  // past the capacity nothing more is kept
    }
    c = Get(f);
  }
  return true;
}

bool AtEnd(TextFile& f) {
  return Peek(f) == kEnd;
}

bool EndsAfterLastLine(TextFile& f) {
  if (f.damaged) return false;
  int c = f.lastByte;
  if (c == '\n') return AtEnd(f);
  if (c != '\r') {
    c = Get(f);
    while (c != kEnd && IsBlank(c)) c = Get(f);
  }
  if (c == '\r') c = Get(f);
  return c == '\n' && AtEnd(f);
}

bool ReadFailed(const TextFile& f) {
  return f.damaged && f.error > 0;
}

bool OpenForWrite(TextFile& f, const char* name) {
  Reset(f);
  f.writing = true;
  std::snprintf(f.finalName, sizeof f.finalName, "%s", name);
  // A fresh random name each time, created only if nothing is there, and never through a link:
  // a file planted at a guessable name can neither be written through nor swapped in.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char suffix[kTemporarySuffixLength + 1];
    RandomSuffix(suffix);
    std::snprintf(f.tempName, sizeof f.tempName, "%s.%s", name, suffix);
    f.fd = open(f.tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                kNewFileMode);
    if (f.fd >= 0) {
      NoteTemporaryFile(f.tempName);  // removed by an exit that cannot wait for it
      return true;
    }
    if (errno != EEXIST) break;
  }
  f.error = errno;
  f.tempName[0] = '\0';
  f.failed = true;
  return false;
}

void WriteInteger(TextFile& f, double value) {
  Put(f, IntegerText(value));
}
void WriteSingle(TextFile& f, float value) {
  Put(f, SingleText(value));
}
void WriteText(TextFile& f, std::string_view text) {
  Put(f, text);
}

void NextZone(TextFile& f) {
  int target = ((f.column - 1 + kZoneWidth - 1) / kZoneWidth) * kZoneWidth + 1;
  while (f.column < target) Put(f, " ");
}

void EndLine(TextFile& f) {
  Put(f, "\r\n");
  f.column = 1;
}

bool Close(TextFile& f) {
  if (f.fd < 0) {
    const int error = f.error;
    Reset(f);
    f.error = error;
    return false;
  }
  bool ok = true;
  if (f.writing) {
    ok = !f.failed && Flush(f);
    if (ok && fsync(f.fd) != 0) ok = Fail(f);
    if (close(f.fd) != 0 && ok) ok = Fail(f);
    f.fd = -1;
    if (ok && std::rename(f.tempName, f.finalName) != 0) ok = Fail(f);
    if (ok) f.tempName[0] = '\0';
  }
  const int error = f.error;
  Reset(f);
  f.error = error;
  return ok;
}

TextFile::~TextFile() {
  Reset(*this);
}

bool DeleteFile(const char* name) {
  return unlink(name) == 0;
}

const char* FileErrorText(int error) {
  if (error == kNotRegularFile) return "not a regular file";
  if (error == 0) return "unknown error";
  return std::strerror(error);
}

}  // namespace zanthe
