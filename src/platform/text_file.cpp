// Sequential text files with the game's number forms.
#include "platform/text_file.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zanthe {

namespace {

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

void Put(TextFile& f, std::string_view text) {
  if (f.file == nullptr || f.failed) return;
  if (std::fwrite(text.data(), 1, text.size(), f.file) != text.size()) f.failed = true;
  f.column += static_cast<int>(text.size());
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

bool OpenForRead(TextFile& f, const char* name) {
  f = TextFile{};
  f.file = std::fopen(name, "rb");
  return f.file != nullptr;
}

bool ReadNumber(TextFile& f, double& value) {
  if (f.file == nullptr) return false;
  int c = std::fgetc(f.file);
  while (c != EOF && (IsBlank(c) || IsLineEnd(c))) c = std::fgetc(f.file);
  if (c == EOF) return false;
  char token[64];
  int n = 0;
  while (c != EOF && !IsBlank(c) && !IsLineEnd(c) && c != ',') {
    if (n < 63)
      token[n++] = static_cast<char>(c);
    else
      return false;  // far too long to be one of our numbers
    c = std::fgetc(f.file);
  }
  token[n] = '\0';
  return ParseNumber(token, value);
}

bool ReadLine(TextFile& f, Text<256>& line) {
  line.Clear();
  if (f.file == nullptr) return false;
  int c = std::fgetc(f.file);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (c == '\r') {
      int next = std::fgetc(f.file);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, f.file);
    } else {
      line.AddChar(static_cast<uint8_t>(c));
    }
    c = std::fgetc(f.file);
  }
  return true;
}

bool AtEnd(TextFile& f) {
  if (f.file == nullptr) return true;
  int c = std::fgetc(f.file);
  if (c == EOF) return true;
  std::ungetc(c, f.file);
  return false;
}

bool OpenForWrite(TextFile& f, const char* name) {
  f = TextFile{};
  f.writing = true;
  std::snprintf(f.finalName, sizeof f.finalName, "%s", name);
  std::snprintf(f.tempName, sizeof f.tempName, "%s.tmp%d", name, static_cast<int>(getpid()));
  f.file = std::fopen(f.tempName, "wb");
  return f.file != nullptr;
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
  int target = ((f.column - 1 + 13) / 14) * 14 + 1;
  while (f.column < target) Put(f, " ");
}

void EndLine(TextFile& f) {
  Put(f, "\r\n");
  f.column = 1;
}

bool Close(TextFile& f) {
  if (f.file == nullptr) return false;
  bool ok = true;
  if (f.writing) {
    ok = !f.failed && std::fflush(f.file) == 0 && fsync(fileno(f.file)) == 0;
    if (std::fclose(f.file) != 0) ok = false;
    f.file = nullptr;
    if (ok && std::rename(f.tempName, f.finalName) != 0) ok = false;
    if (!ok) std::remove(f.tempName);
  } else {
    std::fclose(f.file);
    f.file = nullptr;
  }
  return ok;
}

bool DeleteFile(const char* name) {
  return std::remove(name) == 0;
}

bool FileExists(const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace zanthe
