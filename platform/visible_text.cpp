#include "platform/visible_text.h"

#include <cstring>

namespace zeq {

namespace {

// The length of the valid UTF-8 sequence at p (at most `left` bytes), 0 when the bytes
// there form none: a lead byte, its continuation bytes, no overlong form, no surrogate,
// nothing past U+10FFFF.
size_t Utf8Length(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t n = 0;
  unsigned long code = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    code = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    code = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    code = c & 0x07u;
  } else {
    return 0;
  }
  if (n > left) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (p[i] & 0x3Fu);
  }
  if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF)
    return 0;
  return n;
}

}  // namespace

std::string Visible(const char* text, size_t length) {
  std::string shown;
  shown.reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;) {
    const unsigned char c = p[i];
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = c >= 0x80 ? Utf8Length(p + i, length - i) : 0;
    // U+0080-U+009F, the C1 controls, are C2 80 to C2 9F.
    if (n == 0 || (n == 2 && c == 0xC2 && p[i + 1] < 0xA0)) {
      shown += '?';
      i += n == 0 ? 1 : n;
      continue;
    }
    shown.append(text + i, n);
    i += n;
  }
  return shown;
}

std::string Visible(const char* text) { return Visible(text, std::strlen(text)); }

std::string VisibleLine(const char* text) {
  const size_t n = std::strlen(text);
  if (n > 0 && text[n - 1] == '\n') return Visible(text, n - 1) + "\n";
  return Visible(text, n);
}

}  // namespace zeq
