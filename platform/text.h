// Text helpers: case-blind prefixes, blank tests and the one reader of numbers that
// every file and console answer goes through.
#pragma once

namespace zeq {

// A letter A-Z in lower case, anything else as it is: the case folding of the C locale,
// the one the program runs in, without the library's call and table per character.
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-blind comparison of the first n characters; false when either text is shorter.
bool PrefixEqualNoCase(const char* text, const char* prefix, int n);

// True when the text holds nothing but blanks and tabs.
bool IsBlank(const char* text);

// The text without its leading and trailing blanks and tabs (print with "%.*s").
struct TextSpan {
  const char* start;
  int length;
};
TextSpan TrimBlanks(const char* text);

// The decimal number at the start of text, after blanks and tabs: sign, digits, point,
// digits, exponent. Hex, "nan" and "inf" are not numbers. Returns false (and sets *end
// to text) when there is no number or its value is not finite (1e400); otherwise
// stores the value and sets *end just past the number.
bool ReadDecimal(const char* text, double* value, const char** end = nullptr);

// A decimal integer at the start of text, after blanks and tabs: sign and digits only
// (no point, no exponent). False when there is none or when it lies outside
// -999999999..999999999; otherwise stores it and sets *end just past it.
bool ReadInteger(const char* text, long* value, const char** end = nullptr);

// The whole text is one decimal number, with nothing but blanks around it.
bool ReadWholeDecimal(const char* text, double* value);
// The whole text is one decimal integer, with nothing but blanks around it.
bool ReadWholeInteger(const char* text, long* value);

// ReadDecimal for a value stored as a float: false also when a float cannot hold it
// (1e39 is finite as a double, infinite as a float).
bool ReadFloatDecimal(const char* text, double* value, const char** end = nullptr);

// ReadFloatDecimal for a number that is a whole word: false also when the number is
// followed by anything but a blank, a tab or the end of the text ("0x1A", "40.0l5").
bool ReadFloatWord(const char* text, double* value, const char** end = nullptr);

// ReadInteger for a field that is an integer as a whole word: false also when the digits
// are followed by anything but a blank, a tab or the end of the text ("1e3", "1.5").
bool ReadIntegerWord(const char* text, long* value, const char** end = nullptr);

// The number at the start of text as ReadDecimal reads it, or 0 when there is none
// (or it is not finite): for the places where a word that is not a number reads as 0.
double ParseDecimal(const char* text, const char** end = nullptr);

}  // namespace zeq
