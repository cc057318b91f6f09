/*
 * Reads a program's arguments against its table of options and operands, and prints the help, the
 * version or a usage error. Reader walks the arguments once, passing each value to the `take`
 * function of its row, which stores it or refuses it. An Ending stops the walk, and
 * ReadCommandLine turns it into output and an exit code; without one the program goes on. Values
 * are stored as they are read, so those before a wrong argument have already been stored.
 */
#include "programs/CommandLine.h"

#include <algorithm>
#include <string>

#include "platform/recording/Quoting.h"

namespace programs {

using platform::recording::QuotedForMessage;

namespace {

constexpr std::string_view HelpName = "--help";
constexpr std::string_view VersionName = "--version";

// What reading ended with, when it ends the program.
struct Ending {
  enum class Kind { Help, Version, Wrong } kind;
  std::string problem;  // what is wrong
};

std::string OptionColumn(const Option& option) {
  std::string column(option.name);
  if (option.valueName.empty()) return column;
  if (option.valueOptional) return column.append(" [").append(option.valueName).append("]");
  return column.append(" ").append(option.valueName);
}

void WriteUsageLines(const Program& program, std::ostream& out) {
  std::string_view lead = "usage: ";
  // Only the first form is led by "usage: "; the others get as many spaces, so that they line up.
  for (const std::string_view form : program.forms) {
    out << lead << program.name << (form.empty() ? "" : " ") << form << '\n';
    lead = "       ";
  }
}

void WriteHelp(const Program& program, std::ostream& out) {
  WriteUsageLines(program, out);
  out << program.description << "\n\n";
  std::vector<std::pair<std::string, std::string_view>> rows = {
      {std::string(HelpName), "print this help"}, {std::string(VersionName), "print the version"}};
  for (const Option& option : program.options)
    rows.emplace_back(OptionColumn(option), option.help);
  // The help texts start two columns after the longest name: with "--version" (9) the longest,
  // "--help" (6) is followed by 5 spaces.
  std::size_t width = 0;
  for (const auto& row : rows)
    width = std::max(width, row.first.size());
  for (const auto& [column, help] : rows)
    out << "  " << column << std::string(width - column.size() + 2, ' ') << help << '\n';
}

class Reader {
 public:
  Reader(const Program& program, const std::vector<std::string>& arguments)
      : program_(program), arguments_(arguments) {}

  std::optional<Ending> Read() {
    bool operandsOnly = false;
    std::size_t operands = 0;
    for (next_ = 0; next_ < arguments_.size();) {
      // next_ moves on before the argument is looked at, so in ReadOption it already points at a
      // possible value.
      const std::string& argument = arguments_[next_++];
      // Only the first "--" is dropped; after it everything is an operand, even "--help". A lone
      // "-" is read as an operand too.
      if (!operandsOnly && argument == "--") {
        operandsOnly = true;
      } else if (!operandsOnly && argument.size() > 1 && argument[0] == '-') {
        if (auto ending = ReadOption(argument)) return ending;
      } else if (operands == program_.operands.size()) {
        return Wrong("unexpected argument " + QuotedForMessage(argument));
      } else {
        const Operand& operand = program_.operands[operands++];
        if (!operand.take(argument))
          return Wrong("wrong " + std::string(operand.name) + " " + QuotedForMessage(argument));
      }
    }
    if (operands < program_.operands.size())
      return Wrong("missing " + std::string(program_.operands[operands].name));
    return std::nullopt;
  }

 private:
  static Ending Wrong(std::string problem) { return {Ending::Kind::Wrong, std::move(problem)}; }

  std::optional<Ending> ReadOption(std::string_view argument) {
    // Only a long option splits at its first '=': "--out=a=b" gives the name "--out" and the value
    // "a=b", while "-o=a" is looked up whole.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
    const std::string_view name = argument.substr(0, equals);
    // "--out=" attaches an empty value, which is not the same as attaching none.
    const std::optional<std::string_view> attached =
        equals == std::string_view::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
    if (name == HelpName || name == VersionName) {
      if (attached) return Wrong(std::string(name) + " takes no value");
      return Ending{name == HelpName ? Ending::Kind::Help : Ending::Kind::Version, ""};
    }
    const auto option = std::find_if(program_.options.begin(), program_.options.end(),
                                     [name](const Option& row) { return row.name == name; });
    if (option == program_.options.end()) return Wrong("unknown option " + QuotedForMessage(name));
    if (option->valueName.empty()) {
      if (attached) return Wrong(std::string(name) + " takes no value");
      option->take("");
      return std::nullopt;
    }
    std::string_view value;
    // An attached value comes first. Otherwise the next argument is taken, whatever it looks like
    // when the value is required; an optional value is not taken from one starting with '-', which
    // stays to be read by itself.
    if (attached) {
      value = *attached;
    } else if (next_ < arguments_.size() && !(option->valueOptional && arguments_[next_].starts_with('-'))) {
      value = arguments_[next_++];
    } else if (option->valueOptional) {
      value = "";
    } else {
      return Wrong("missing " + std::string(option->valueName) + " after " + std::string(name));
    }
    if (!option->take(value))
      return Wrong("wrong " + std::string(option->valueName) + " for " + std::string(name) + ": " +
                   QuotedForMessage(value));
    return std::nullopt;
  }

  const Program& program_;
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
};

}  // namespace

std::optional<int> ReadCommandLine(const Program& program, const std::vector<std::string>& arguments,
                                   std::ostream& out, std::ostream& err) {
  const std::optional<Ending> ending = Reader(program, arguments).Read();
  if (!ending) return std::nullopt;
  switch (ending->kind) {
    case Ending::Kind::Help:
      WriteHelp(program, out);
      break;
    case Ending::Kind::Version:
      out << program.name << ' ' << Version() << '\n';
      break;
    case Ending::Kind::Wrong:
      err << program.name << ": " << ending->problem << '\n';
      WriteUsageLines(program, err);
      err << "Try '" << program.name << " --help' for more.\n";
      return UsageExitCode;
  }
  out.flush();
  return 0;
}

Takes Sets(bool& flag) {
  // The flag is held by reference, so it must outlive the returned function.
  return [&flag](std::string_view) {
    flag = true;
    return true;
  };
}

Takes Stores(std::string& text) {
  return [&text](std::string_view value) {
    // An empty value, as from "--out=", is refused and leaves the text as it was.
    if (value.empty()) return false;
    text = value;
    return true;
  };
}

Takes StoresNumber(std::uint64_t& number) {
  return [&number](std::string_view value) {
    // At most 18 digits stay below 10^18, well within 64 bits, so stoull cannot overflow; signs
    // and spaces are refused, leading zeros pass.
    if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    number = std::stoull(std::string(value));
    return true;
  };
}

std::string_view Version() {
  return PALETKI_VERSION;
}

}  // namespace programs
