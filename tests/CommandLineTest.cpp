// The programs' command lines: what an option table takes, --help and --version, and every
// way a command line can be wrong (the problem and the usage on stderr, exit code 2, and
// nothing taken by a row that the program could then act on).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "programs/CommandLine.h"
#include "programs/LiveOptions.h"

namespace {

// What a small program's rows took.
struct Taken {
  bool fast = false;
  std::string record;
  // Starts at 7 so that an untouched value differs from a given 0, as in the case Zero.
  std::uint64_t runs = 7;
  std::string script;
  // Three states: nullopt when --open is absent, an empty string when it stands alone, otherwise
  // its value.
  std::optional<std::string> open;  // given, with a value or none
  bool operator==(const Taken&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Taken& taken) {
    return out << "fast " << taken.fast << ", record '" << taken.record << "', runs " << taken.runs
               << ", script '" << taken.script << "', open "
               << (taken.open ? "'" + *taken.open + "'" : "none");
  }
};

// A table with one row of each kind: a flag, a text, a number, an option whose value may be left
// out, and an operand. The --open row keeps a reference to `taken`, so the table must not be used
// after `taken` is gone.
programs::Program Example(Taken& taken) {
  return {
      .name = "example",
      .forms = {"[OPTION]... SCRIPT", "--runs N SCRIPT"},
      .description = "Plays SCRIPT.",
      .options =
          {
              {"--fast", "", "go fast", programs::Sets(taken.fast)},
              {"--record", "FILE", "record into FILE", programs::Stores(taken.record)},
              {"--runs", "N", "play N times", programs::StoresNumber(taken.runs)},
              {"--open", "URL", "open URL, or the usual one",
               [&taken](std::string_view value) {
                 // Runs with an empty value when --open stands alone. The `true` after the lambda
                 // marks the value as one that may be left out, which the help shows as [URL].
                 taken.open = std::string(value);
                 return true;
               },
               true},
          },
      .operands = {{"SCRIPT", programs::Stores(taken.script)}},
  };
}

// What one reading of a command line left behind. An empty exitCode means that the program goes
// on; a number means that it ends with that code.
struct Outcome {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
  Taken taken;
};

// The table refers to outcome.taken but is a temporary that ends with its statement, so no
// reference into `outcome` is used after it is returned.
Outcome Read(const std::vector<std::string>& arguments) {
  Outcome outcome;
  std::ostringstream out, err;
  outcome.exitCode = programs::ReadCommandLine(Example(outcome.taken), arguments, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// What follows the problem on stderr: one line for each form, the second indented to stand under
// the first. The description is left to --help.
const std::string Usage =
    "usage: example [OPTION]... SCRIPT\n"
    "       example --runs N SCRIPT\n"
    "Try 'example --help' for more.\n";

struct GoodCase {
  const char* name;  // the rows' values below: fast, record, runs, script
  // googletest finds this by argument type and prints the case's name in its messages instead of
  // the raw bytes of the struct.
  friend void PrintTo(const GoodCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string> arguments;
  Taken taken;
};

// Rows left out of the arguments keep the defaults of Taken. --record takes the next argument even
// when it is -x, while --open takes it only when it is no option: before --fast or -- its value
// stays empty. Eighteen nines are the largest number taken; the nineteen-digit case below is
// refused, though it would fit in 64 bits.
const GoodCase GoodCases[] = {
    {"OperandAlone", {"a.script"}, {false, "", 7, "a.script", std::nullopt}},
    {"Flag", {"--fast", "a.script"}, {true, "", 7, "a.script", std::nullopt}},
    {"ValueAsNextArgument",
     {"--record", "out.rec", "a.script"},
     {false, "out.rec", 7, "a.script", std::nullopt}},
    {"ValueAfterEquals", {"--record=out.rec", "a.script"}, {false, "out.rec", 7, "a.script", std::nullopt}},
    {"ValueMayStartWithADash", {"--record", "-x", "a.script"}, {false, "-x", 7, "a.script", std::nullopt}},
    {"ValueHoldsEquals", {"--record=a=b", "a.script"}, {false, "a=b", 7, "a.script", std::nullopt}},
    {"OperandBeforeOptions", {"a.script", "--runs", "3"}, {false, "", 3, "a.script", std::nullopt}},
    {"LastValueCounts", {"--runs", "3", "--runs", "4", "a.script"}, {false, "", 4, "a.script", std::nullopt}},
    {"Zero", {"--runs", "0", "a.script"}, {false, "", 0, "a.script", std::nullopt}},
    {"EighteenDigits",
     {"--runs=999999999999999999", "a"},
     {false, "", 999999999999999999u, "a", std::nullopt}},
    {"DashesEndTheOptions", {"--", "--fast"}, {false, "", 7, "--fast", std::nullopt}},
    {"ALoneDashIsAnOperand", {"-"}, {false, "", 7, "-", std::nullopt}},
    {"OptionalValueGiven", {"--open", "u", "a"}, {false, "", 7, "a", "u"}},
    {"OptionalValueAfterEquals", {"--open=u", "a"}, {false, "", 7, "a", "u"}},
    {"OptionalValueLeftOutBeforeAnOption", {"--open", "--fast", "a"}, {true, "", 7, "a", ""}},
    {"OptionalValueLeftOutAtTheEnd", {"a", "--open"}, {false, "", 7, "a", ""}},
    {"OptionalValueLeftOutBeforeDashes", {"--open", "--", "a"}, {false, "", 7, "a", ""}},
};

class CommandLineGood : public testing::TestWithParam<GoodCase> {};

TEST_P(CommandLineGood, TakesTheValuesAndGoesOn) {
  const Outcome outcome = Read(GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, std::nullopt) << outcome.err;
  // Compares all the fields, so a value that landed in the wrong row fails too.
  EXPECT_EQ(outcome.taken, GetParam().taken);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

struct WrongCase {
  const char* name;
  friend void PrintTo(const WrongCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string> arguments;
  std::string problem;
};

// Each problem is the exact text between "example: " and the usage. An unknown option is named
// without its value, so --slow=1 is reported as '--slow'. --help=all is refused for its value even
// though SCRIPT is missing as well. The 100-byte argument is cut after MostQuotedBytes, 40, with
// the note outside the quotes.
const WrongCase WrongCases[] = {
    {"NoOperand", {}, "missing SCRIPT"},
    {"OptionsButNoOperand", {"--fast"}, "missing SCRIPT"},
    {"UnknownOption", {"--slow", "a"}, "unknown option '--slow'"},
    {"UnknownWithValue", {"--slow=1", "a"}, "unknown option '--slow'"},
    {"ShortOption", {"-f", "a"}, "unknown option '-f'"},
    {"SingleDashLongOption", {"-fast", "a"}, "unknown option '-fast'"},
    {"PrefixOfAnOption", {"--fas", "a"}, "unknown option '--fas'"},
    {"ArgumentTooMany", {"a", "b"}, "unexpected argument 'b'"},
    {"FlagGivenAValue", {"--fast=yes", "a"}, "--fast takes no value"},
    {"ValueMissingAtTheEnd", {"a", "--record"}, "missing FILE after --record"},
    {"EmptyValue", {"--record=", "a"}, "wrong FILE for --record: ''"},
    {"EmptyOperand", {""}, "wrong SCRIPT ''"},
    {"NotANumber", {"--runs", "3x", "a"}, "wrong N for --runs: '3x'"},
    {"NegativeNumber", {"--runs", "-3", "a"}, "wrong N for --runs: '-3'"},
    {"NineteenDigits", {"--runs", "1000000000000000000", "a"}, "wrong N for --runs: '1000000000000000000'"},
    {"HelpGivenAValue", {"--help=all"}, "--help takes no value"},
    // A terminal's control bytes in an argument are shown, never sent.
    {"ControlBytesEscaped", {"--\x1b[2J"}, "unknown option '--\\x1B[2J'"},
    {"LongArgumentCut",
     {"a", std::string(100, 'x')},
     "unexpected argument 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'... (100 bytes)"},
};

class CommandLineWrong : public testing::TestWithParam<WrongCase> {};

TEST_P(CommandLineWrong, SaysWhatIsWrongAndTheUsageOnStderr) {
  const Outcome outcome = Read(GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, programs::UsageExitCode);
  EXPECT_EQ(outcome.out, "");
  // The whole of stderr is compared, so a second message or a missing usage line would fail.
  EXPECT_EQ(outcome.err, "example: " + GetParam().problem + "\n" + Usage);
}

// Names each test after its case. googletest needs these names to be unique within a suite and
// free of spaces and dashes, which is why the cases are called ALoneDashIsAnOperand and the like.
struct ParamName {
  // A template, so that one functor serves both GoodCase and WrongCase.
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(CommandLines, CommandLineGood, testing::ValuesIn(GoodCases), ParamName{});
INSTANTIATE_TEST_SUITE_P(CommandLines, CommandLineWrong, testing::ValuesIn(WrongCases), ParamName{});

TEST(CommandLine, HelpListsEveryOptionOnStdout) {
  // --help ends the reading where it stands: the missing SCRIPT is not reported, nor is the
  // unknown --slow that comes after it. The first list spells out its type because the loop's
  // element type cannot be deduced from bare inner braces.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"--fast", "--help"}, {"a", "--help", "--slow"}}) {
    const Outcome outcome = Read(arguments);
    EXPECT_EQ(outcome.exitCode, 0);
    // The descriptions line up two spaces after the longest entry, "--record FILE". --help and
    // --version are listed although Example has no rows for them.
    EXPECT_EQ(outcome.out,
              "usage: example [OPTION]... SCRIPT\n"
              "       example --runs N SCRIPT\n"
              "Plays SCRIPT.\n"
              "\n"
              "  --help         print this help\n"
              "  --version      print the version\n"
              "  --fast         go fast\n"
              "  --record FILE  record into FILE\n"
              "  --runs N       play N times\n"
              "  --open [URL]   open URL, or the usual one\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(CommandLine, VersionOnStdout) {
  // The first of the two decides: --help after --version prints nothing.
  const Outcome outcome = Read({"--version", "--help"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, "example " + std::string(programs::Version()) + "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(CommandLine, WhatComesAfterDashesIsNoOption) {
  // Here --help is taken as the operand SCRIPT, so the reading succeeds and the program goes on.
  EXPECT_EQ(Read({"--", "--help"}).exitCode, std::nullopt);
  // An option that needs a value takes the next argument before it could be seen as --help.
  EXPECT_EQ(Read({"--record", "--help", "a"}).taken.record, "--help");
}

TEST(CommandLine, TheGameTakesNoArgument) {
  programs::LiveOptions options;
  for (const std::string argument : {"game.script", "-", "--full-screen"}) {
    // New streams for each argument, so that the check of stderr sees this reading's message
    // alone.
    std::ostringstream out, err;
    EXPECT_EQ(programs::ReadCommandLine(programs::LiveProgram(options), {argument}, out, err),
              programs::UsageExitCode)
        << argument;
    // rfind with position 0 can match only at the very start, so this tests the prefix; the rest
    // of the message is left open.
    EXPECT_EQ(err.str().rfind("paletki: ", 0), 0u) << err.str();
  }
  std::ostringstream out, err;
  // With no arguments at all the reading succeeds, which shows that the refusals above come from
  // the arguments.
  EXPECT_EQ(programs::ReadCommandLine(programs::LiveProgram(options), {}, out, err), std::nullopt);
}

}  // namespace
