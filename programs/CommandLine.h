#pragma once
// The command line of every paletki program, read the one way: `--help` prints the usage on
// stdout and exits 0, `--version` prints the version and exits 0, and an unknown option, a
// missing or wrong value or an argument too many prints the problem and the usage on
// stderr and exits 2, before the program does anything else. An option is one row of its
// program's table:
//
//   {"--record", "FILE", "records the game's inputs into FILE", Stores(options.record)},
//
// A value is given as `--record FILE` or `--record=FILE`; after `--` every argument is an
// operand, even one that starts with a dash. A value that may be left out is shown in
// brackets (`--host [URL]`).
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace programs {

inline constexpr int UsageExitCode = 2;

// Takes an option's value (empty for a flag) or an operand; false when it is not one the
// program can take (the command line is then wrong).
using Takes = std::function<bool(std::string_view value)>;

struct Option {
  std::string_view name;       // with its dashes: "--record"
  std::string_view valueName;  // "FILE"; empty for a flag, which takes no value
  std::string_view help;       // one line of --help
  Takes take;
  // The value may be left out (`--host`, `--host URL`, `--host=URL`): the next argument is
  // the value unless it begins with a dash; without one, the value is empty.
  bool valueOptional = false;
};

// An argument that is not an option, one of each, in this order; every one is needed.
struct Operand {
  std::string_view name;  // "SCRIPT"
  Takes take;
};

struct Program {
  std::string_view name;                // "paletki"
  std::vector<std::string_view> forms;  // the usage lines after the name: "[OPTION]..."
  std::string_view description;         // what it does, for --help
  std::vector<Option> options;          // --help and --version come with every program
  std::vector<Operand> operands;
};

// Reads the arguments after the program's name into what the tables' rows take. nullopt:
// the program goes on. Otherwise it ends at once with this exit code, its help or version
// printed on `out` (0) or its problem and usage on `err` (UsageExitCode).
std::optional<int> ReadCommandLine(const Program& program, const std::vector<std::string>& arguments,
                                   std::ostream& out, std::ostream& err);

// The rows' usual takers: a flag that is set when given; text that may not be empty; a
// whole number of at most 18 digits.
Takes Sets(bool& flag);
Takes Stores(std::string& text);
Takes StoresNumber(std::uint64_t& number);

// The version of paletki, for --version: "1.0".
std::string_view Version();

}  // namespace programs
