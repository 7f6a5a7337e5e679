// Choosing a satellite by name: a whole name, then a designator in parentheses, then the
// beginning of a name; and that every text the beginning alone chose still chooses the
// same satellite.
#include "data/satellite_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/console.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/keyboard.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

// The names of a nasa.dat text, trailing blanks dropped as the loader drops them.
std::vector<std::string> NamesOf(const std::string& elements) {
  std::vector<std::string> names;
  const std::vector<std::string> lines = test::Lines(elements);
  for (size_t i = 0; i < lines.size(); i += 3) {
    std::string n = lines[i];
    n.erase(n.find_last_not_of(' ') + 1);
    names.push_back(n);
  }
  return names;
}

void SetNames(State& z, const std::vector<std::string>& names) {
  z.SatelliteLast = -1;
  for (const std::string& n : names) std::snprintf(z.SatelliteTable[++z.SatelliteLast].Name, kNameRoom, "%s", n.c_str());
}

// The satellite MatchSatelliteName chooses for `typed`, or -1 with the message.
int Choose(State& z, const std::string& typed, std::string* message = nullptr) {
  std::snprintf(z.SatelliteNameInput, sizeof z.SatelliteNameInput, "%s", typed.c_str());
  try {
    MatchSatelliteName(z);
  } catch (const FatalError& e) {
    if (message) *message = e.what();
    return -1;
  }
  return z.CurrentSatellite;
}

// The rule of the beginning alone: the one satellite whose name begins with the text.
int ByBeginningAlone(const std::vector<std::string>& names, const std::string& typed) {
  int chosen = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() < typed.size()) continue;
    bool same = true;
    for (size_t k = 0; k < typed.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(names[i][k])) == std::tolower(static_cast<unsigned char>(typed[k]));
    if (!same) continue;
    if (chosen >= 0) return -1;
    chosen = static_cast<int>(i);
  }
  return chosen;
}

TEST(SatelliteNames, DesignatorIsTheTextInTheLastParentheses) {
  struct Case {
    const char* name;
    const char* designator;  // null: none
  };
  const Case cases[] = {
      {"FUNCUBE-1 (AO-73)", "AO-73"}, {"CUTE-1.7+APD II (CO-65)", "CO-65"}, {"A (B) (C)", "C"},
      {"XW-3 (CAS-9) x", "CAS-9"},    {"SAT (X", nullptr},                  {"SAT X)", nullptr},
      {"ISS", nullptr},               {"EMPTY ()", ""},
  };
  for (const Case& c : cases) {
    TextSpan d{};
    const bool found = NameDesignator(c.name, &d);
    EXPECT_EQ(found, c.designator != nullptr) << c.name;
    if (found && c.designator) {
      EXPECT_EQ(std::string(d.start, static_cast<size_t>(d.length)), c.designator) << c.name;
    }
  }
}

TEST(SatelliteNames, WholeNameThenDesignatorThenBeginning) {
  const std::string multiple = " Multiple Names.  Please be more specific \n";
  struct Case {
    std::vector<std::string> names;
    const char* typed;
    int chosen;               // -1: the run stops
    const char* message;      // of a stop
  };
  const std::vector<std::string> feed = {"OSCAR 7 (AO-7)", "FUNCUBE-1 (AO-73)", "GREENCUBE (IO-117)",
                                         "ISS (ZARYA)", "AO-7"};
  const Case cases[] = {
      // 1. the whole name, even when it also begins other names
      {{"AO-7", "AO-73"}, "AO-7", 0, nullptr},
      {{"AO-73", "AO-7"}, "ao-7  ", 1, nullptr},  // trailing blanks typed
      {{"AO-7  ", "AO-73"}, "AO-7", 0, nullptr},  // trailing blanks of a name
      {feed, "iss (zarya)", 3, nullptr},
      {feed, "AO-7", 4, nullptr},  // a whole name before a designator
      // 2. the designator
      {feed, "AO-73", 1, nullptr},
      {feed, "io-117", 2, nullptr},
      {{"OSCAR 7 (AO-7)", "FUNCUBE-1 (AO-73)"}, "AO-7", 0, nullptr},
      {{"OSCAR 7 (AO-7)", "AO-7B"}, "ao-7", 0, nullptr},
      {{"OSCAR 7 (AO-7)", "FUNCUBE-1 (AO-73)"}, "AO-7 ", 0, nullptr},
      // 3. the beginning, with its messages
      {feed, "ISS", 3, nullptr},
      {feed, "GREEN", 2, nullptr},
      {feed, "AO", 4, nullptr},
      {feed, "oscar", 0, nullptr},
      {feed, "AO-73 X", -1, " Could Not Match Satellite AO-73 X in List\n"},
      {{"AO-10", "AO-13"}, "ao-1", -1, multiple.c_str()},
      {{"AO-10"}, "AO-100", -1, " Could Not Match Satellite AO-100 in List\n"},
      {{"SAT (X"}, "X", -1, " Could Not Match Satellite X in List\n"},
      {{}, "AO-7", -1, " Could Not Match Satellite AO-7 in List\n"},
      // several satellites of one name or one designator
      {{"AO-7", "AO-7"}, "AO-7", -1, multiple.c_str()},
      {{"ONE (X)", "TWO (X)"}, "x", -1, multiple.c_str()},
      // an empty text is the beginning of every name, an empty name's too
      {{"", "AO-10"}, "", -1, multiple.c_str()},
      {{"AO-10"}, "", 0, nullptr},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    State& z = box.Prepare(0);
    SetNames(z, c.names);
    std::string message;
    EXPECT_EQ(Choose(z, c.typed, &message), c.chosen);
    if (c.chosen >= 0) {
      EXPECT_EQ(box.Output(), " Matched your input as " + c.names[static_cast<size_t>(c.chosen)] + "\n");
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
}

// A name that matches nothing lists, below its message, the satellites whose name or
// designator begins with it: at most ten, and how many more.
TEST(SatelliteNames, AnUnmatchedNameListsWhatBeginsWithIt) {
  std::vector<std::string> many;
  for (int i = 1; i <= 12; ++i) many.push_back("SAT " + std::to_string(i) + " (AO-" + std::to_string(i) + ")");
  struct Case {
    std::vector<std::string> names;
    const char* typed;
    std::string message;
  };
  const Case cases[] = {
      {{"OSCAR 7 (AO-7)", "ISS (ZARYA)", "FUNCUBE-1 (AO-73)", "AO"}, "ao-",
       " Could Not Match Satellite ao- in List\n"
       " Satellites whose name or designator begins with ao-:\n"
       "  OSCAR 7 (AO-7)\n"
       "  FUNCUBE-1 (AO-73)\n"},
      {{"OSCAR 7 (AO-7)", "ISS (ZARYA)"}, " iss",
       " Could Not Match Satellite  iss in List\n"
       " Satellites whose name or designator begins with iss:\n"
       "  ISS (ZARYA)\n"},
      {many, "AO",
       " Could Not Match Satellite AO in List\n"
       " Satellites whose name or designator begins with AO:\n"
       "  SAT 1 (AO-1)\n  SAT 2 (AO-2)\n  SAT 3 (AO-3)\n  SAT 4 (AO-4)\n  SAT 5 (AO-5)\n"
       "  SAT 6 (AO-6)\n  SAT 7 (AO-7)\n  SAT 8 (AO-8)\n  SAT 9 (AO-9)\n  SAT 10 (AO-10)\n"
       "  ... and 2 more\n"},
      {many, "AO-13", " Could Not Match Satellite AO-13 in List\n"},
      {{"OSCAR 7 (AO-7)"}, "(AO", " Could Not Match Satellite (AO in List\n"},
      // The typed text is shown as the names are, without its control characters.
      {{"ONE (A\x1b" "1)", "TWO (A\x1b" "2)"}, "a\x1b",
       " Could Not Match Satellite a? in List\n"
       " Satellites whose name or designator begins with a?:\n"
       "  ONE (A?1)\n"
       "  TWO (A?2)\n"},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    State& z = box.Prepare(0);
    SetNames(z, c.names);
    std::string message;
    EXPECT_EQ(Choose(z, c.typed, &message), -1);
    EXPECT_EQ(message, c.message);
  }
}

// Every beginning of every name (and every whole name and designator, in small letters)
// that chose a satellite by the beginning alone still chooses that satellite, in the
// sample and in the 57-set feed.
TEST(SatelliteNames, WhatTheBeginningChoseStaysChosen) {
  for (const char* file : {"sample/zeq/nasa.dat", "tests/data/amateur.tle"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> names = NamesOf(test::ReadSourceFile(file));
    Sandbox box;
    State& z = box.Prepare(0);
    SetNames(z, names);
    int checked = 0;
    for (const std::string& name : names) {
      std::vector<std::string> texts;
      for (size_t n = 1; n <= name.size(); ++n) texts.push_back(name.substr(0, n));
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      texts.push_back(lower);
      TextSpan d{};
      if (NameDesignator(name.c_str(), &d)) texts.emplace_back(d.start, static_cast<size_t>(d.length));
      for (const std::string& t : texts) {
        const int before = ByBeginningAlone(names, t);
        if (before < 0) continue;
        ++checked;
        EXPECT_EQ(Choose(z, t), before) << "\"" << t << "\"";
      }
    }
    EXPECT_GT(checked, static_cast<int>(names.size()));
  }
}

// The command-line word and the prompt of every command that asks for a satellite go
// through the one choice.
TEST(SatelliteNames, EveryCommandThatAsksChoosesTheSameWay) {
  Sandbox box;
  box.WriteStandardFiles(test::AmateurElements());
  box.Write("qth.dat", test::ReadSourceFile("sample/zeq/qth.dat"));
  box.Write("mode.dat", "");
  for (const char* letter : {"p", "P", "E", "j", "J", "m", "M"}) {
    SCOPED_TRACE(letter);
    for (const bool onCommandLine : {true, false}) {
      ScriptedKeyboard keys(0, "q");
      std::vector<std::string> args{letter};
      if (onCommandLine) args.push_back("AO-7");
      // The rest of each dialogue is not answered: the run may stop at its next question.
      // E asks about the part of the orbit before the satellite.
      const std::string first = std::string(letter) == "E" ? "\n" : "";
      const test::RunResult r = box.Run(args, kNow, first + (onCommandLine ? "" : "AO-73\n"), &keys);
      const std::string expected =
          onCommandLine ? " Matched your input as OSCAR 7 (AO-7)\n" : " Matched your input as FUNCUBE-1 (AO-73)\n";
      EXPECT_NE(r.out.find(expected), std::string::npos) << r.out.substr(0, 400);
      EXPECT_EQ(r.out.find("Multiple Names"), std::string::npos);
    }
  }
}

// The names the feed's operators type, through the whole prediction command.
TEST(SatelliteNames, FeedDesignatorsPredict) {
  test::TimeZone utc("UTC0");
  Sandbox box;
  box.WriteStandardFiles(test::AmateurElements());
  box.Write("mode.dat", "");
  struct Case {
    const char* typed;
    const char* name;
  };
  for (const Case& c : {Case{"AO-7", "OSCAR 7 (AO-7)"}, Case{"AO-73", "FUNCUBE-1 (AO-73)"},
                        Case{"IO-117", "GREENCUBE (IO-117)"}, Case{"ISS", "ISS (ZARYA)"},
                        Case{"ISS (ZARYA)", "ISS (ZARYA)"}}) {
    const test::RunResult r = box.Run({"p", c.typed}, kNow, "\n1\n10\n\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind(std::string(" Matched your input as ") + c.name + "\n", 0), 0u) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find(std::string("    Satellite       : ") + c.name + " (Set:"), std::string::npos) << c.typed;
  }
}

}  // namespace
}  // namespace zeq
