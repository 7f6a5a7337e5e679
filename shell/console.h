// Console prompts and line input, and the satellite choice dialogue.
#pragma once

#include <cstdint>

#include "data/model.h"

namespace zeq {

constexpr int kNumberLineRoom = 39;
constexpr int kTextLineRoom = 131;

// Reads one console line into buf (room characters), line end removed. At end of
// input the line is empty; characters beyond the room are dropped.
void ReadConsoleLine(State& z, char* buf, int room);
// A line as a decimal real (0 for an empty line or no number); length = characters typed.
float ReadRealLine(State& z, int* length);
// A line as a decimal integer (low 16 bits); 0 for an empty line.
int16_t ReadIntegerLine(State& z, int* length);
// A line as text, or " " when empty; valid until the next console read.
const char* ReadTextLine(State& z, int* length);
// Reads number tokens until one lies in low..high; the rest of its line stays unread.
int16_t AskIntegerInRange(State& z, int16_t low, int16_t high);

void ClearScreen(State& z);
bool KeyWaiting(State& z);
int TakeKey(State& z);

// The satellite choice dialogue: the name from the command line or a prompt.
void ChooseSatellite(State& z, int argc, char** argv);
// Matches SatelliteNameInput as a case-blind prefix of the names; sets CurrentSatellite.
void MatchSatelliteName(State& z);

// Case-blind comparison of the first n characters; false when either text is shorter.
bool PrefixEqualNoCase(const char* text, const char* prefix, int n);

// True when the text holds nothing but blanks and tabs.
bool IsBlank(const char* text);

// The decimal number at the start of text (after blanks); 0 when there is none.
// Accepts only a decimal form: sign, digits, point, digits, exponent.
double ParseDecimal(const char* text, const char** end = nullptr);

}  // namespace zeq
