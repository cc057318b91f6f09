#include "platform/recording/ScriptReader.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/KeyNames.h"
#include "platform/recording/Quoting.h"

namespace platform::recording {

namespace {

// Far beyond any run, and far enough below the clock's limit that "one past the end"
// can never overflow.
constexpr std::uint64_t LargestTime = 1'000'000'000'000'000ull;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of one line, one at a time (a line may hold millions of them): up to a "#",
// between blanks.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line.substr(0, line.find('#'))) {}

  std::optional<std::string_view> Next() {
    std::size_t start = 0;
    while (start < rest_.size() && IsBlank(rest_[start]))
      ++start;
    if (start == rest_.size()) return std::nullopt;
    std::size_t stop = start;
    while (stop < rest_.size() && !IsBlank(rest_[stop]))
      ++stop;
    const std::string_view word = rest_.substr(start, stop - start);
    rest_ = rest_.substr(stop);
    return word;
  }

 private:
  std::string_view rest_;
};

// Plain decimal digits only: no sign, no blanks, no base prefix.
std::optional<std::uint64_t> DecimalNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Each step returns false at the first thing wrong, which it keeps: no exceptions, since
// the web page, which reads the recordings it plays back, is built without them.
class Reader {
 public:
  explicit Reader(std::string_view name) { script_.name = std::string(name); }

  bool Line(int number, std::string_view directive, Words& operands) {
    line_ = number;
    if (firstDirectiveLine_ == 0) firstDirectiveLine_ = number;
    if (directive == "format") return Format(operands);
    if (directive == "clock") return Clock(operands);
    if (directive == "key") return Keys(operands, false);
    if (directive == "press") return Keys(operands, true);
    if (directive == "break") return Break(operands);
    if (directive == "snap") return Snap(operands);
    if (directive == "end") return End(operands);
    return Fail("unknown directive " + QuotedForMessage(directive));
  }

  Script& Read() { return script_; }
  // What is wrong with the line that Line refused.
  const std::string& Problem() const { return problem_; }

 private:
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // The script's format, from a recording; a script without it is of format 1.
  bool Format(Words& operands) {
    if (line_ != firstDirectiveLine_) return Fail("format must come first");
    const auto given = operands.Next();
    if (!given) return Fail("format needs its number");
    if (!NoMore(operands)) return false;
    const auto format = DecimalNumber(*given);
    if (!format || *format == 0) return Fail("bad format " + QuotedForMessage(*given) + ": want a number");
    if (*format > ScriptFormat) {
      return Fail("written in script format " + std::string(*given) +
                  " by a newer paletki; this one reads format " + std::to_string(ScriptFormat) +
                  " (replay it with a newer paletki)");
    }
    return true;
  }

  bool Clock(Words& operands) {
    if (sawClock_) return Fail("clock given twice");
    if (sawTimed_) return Fail("clock must come before any timed directive");
    const auto given = operands.Next();
    if (!given) return Fail("clock needs a time of day HH:MM:SS");
    if (!NoMore(operands)) return false;
    const std::string_view text = *given;
    const auto part = [&](std::size_t at, std::size_t digits,
                          std::uint64_t limit) -> std::optional<std::uint64_t> {
      const auto value = DecimalNumber(text.substr(at, digits));
      if (!value || *value > limit) return std::nullopt;
      return value;
    };
    // HH:MM:SS, or HH:MM:SS.mmm as a recording gives it, to the millisecond.
    const bool milliseconds = text.size() == 12 && text[8] == '.';
    const bool shaped = (text.size() == 8 || milliseconds) && text[2] == ':' && text[5] == ':';
    const auto hours = shaped ? part(0, 2, 23) : std::nullopt;
    const auto minutes = shaped ? part(3, 2, 59) : std::nullopt;
    const auto seconds = shaped ? part(6, 2, 59) : std::nullopt;
    const auto thousandths = milliseconds ? part(9, 3, 999) : std::optional<std::uint64_t>(0);
    if (!hours || !minutes || !seconds || !thousandths) {
      return Fail("bad clock " + QuotedForMessage(text) +
                  ": want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999");
    }
    script_.timeline.clockAtStart =
        static_cast<std::uint32_t>(((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + *thousandths);
    sawClock_ = true;
    return true;
  }

  bool Keys(Words& operands, bool byName) {
    const char* what = byName ? "press" : "key";
    const auto time = Time(operands, what);
    if (!time) return false;
    auto word = operands.Next();
    if (!word) {
      return Fail(std::string(what) +
                  (byName ? " needs at least one key name" : " needs at least one key code"));
    }
    TimedInput input{*time, false, {}};
    input.keys.reserve(1 + Count(operands));  // a line of millions of keys is held once, not grown
    for (; word; word = operands.Next()) {
      if (byName) {
        const auto key = KeystrokeNamed(*word);
        if (!key) return Fail("unknown key name " + QuotedForMessage(*word));
        input.keys.push_back(*key);
        continue;
      }
      const auto code = Code(*word);
      if (!code) return false;
      const auto scanWord = *code == 0 ? operands.Next() : std::nullopt;
      if (!scanWord) {
        input.keys.push_back(Keystroke::Character(*code));
        continue;
      }
      const auto scanCode = Code(*scanWord);
      if (!scanCode) return false;
      input.keys.push_back(Keystroke::Extended(*scanCode));
    }
    script_.timeline.inputs.push_back(std::move(input));
    return true;
  }

  bool Break(Words& operands) {
    const auto time = Time(operands, "break");
    if (!time || !NoMore(operands)) return false;
    script_.timeline.inputs.push_back(TimedInput{*time, true, {}});
    return true;
  }

  bool Snap(Words& operands) {
    const auto time = Time(operands, "snap");
    if (!time) return false;
    const auto file = operands.Next();
    if (!file) return Fail("snap needs a file name");
    if (!NoMore(operands)) return false;
    if (snapshots_ == MostSnapshots) {
      return Fail("more than " + std::to_string(MostSnapshots) +
                  " snapshots: each takes milliseconds to write, and a script of millions would "
                  "keep the runner busy for a day");
    }
    ++snapshots_;
    script_.snapshots.push_back(ScriptSnapshot{*time, std::string(*file), line_});
    return true;
  }

  bool End(Words& operands) {
    if (script_.timeline.endTime) return Fail("end given twice");
    const auto time = Time(operands, "end");
    if (!time || !NoMore(operands)) return false;
    script_.timeline.endTime = *time;
    return true;
  }

  // The first operand, the time, which must not be before the previous directive's.
  std::optional<std::uint64_t> Time(Words& operands, const char* directive) {
    const auto word = operands.Next();
    if (!word) return Refused(std::string(directive) + " needs a time");
    const auto time = DecimalNumber(*word);
    if (!time) return Refused("bad time " + QuotedForMessage(*word) + ": want milliseconds, digits only");
    if (*time > LargestTime) return Refused("time " + std::string(*word) + " is too large");
    if (sawTimed_ && *time < lastTime_) {
      return Refused("time " + std::to_string(*time) + " is before the previous directive's " +
                     std::to_string(lastTime_));
    }
    sawTimed_ = true;
    lastTime_ = *time;
    return time;
  }

  std::optional<std::uint8_t> Code(std::string_view word) {
    const auto code = DecimalNumber(word);
    if (!code) return Refused("bad key code " + QuotedForMessage(word) + ": want 0 to 255");
    if (*code > 255) return Refused("key code " + std::string(word) + " is above 255");
    return static_cast<std::uint8_t>(*code);
  }

  // Fail for a step that gives a value.
  std::nullopt_t Refused(std::string problem) {
    Fail(std::move(problem));
    return std::nullopt;
  }

  // How many words are left, at most one key each.
  static std::size_t Count(Words operands) {
    std::size_t count = 0;
    while (operands.Next())
      ++count;
    return count;
  }

  bool NoMore(Words& operands) {
    if (const auto surplus = operands.Next()) return Fail("unexpected operand " + QuotedForMessage(*surplus));
    return true;
  }

  Script script_;
  std::string problem_;
  int line_ = 0;
  int firstDirectiveLine_ = 0;
  bool sawClock_ = false;
  bool sawTimed_ = false;
  std::uint64_t lastTime_ = 0;
  std::size_t snapshots_ = 0;
};

// A script's text read a line at a time into its Reader.
class LineByLine {
 public:
  LineByLine(std::string_view text, std::string_view name) : text_(text), reader_(name) {}

  // Reads on to the next line that holds a directive; false at the end of the text or at a
  // malformed line, where the reading stops.
  bool Next() {
    while (!error_ && start_ < text_.size()) {
      std::size_t stop = text_.find('\n', start_);
      if (stop == std::string_view::npos) stop = text_.size();
      ++number_;
      Words words(text_.substr(start_, stop - start_));
      start_ = stop + 1;
      const auto directive = words.Next();
      if (!directive) continue;
      if (reader_.Line(number_, *directive, words)) return true;
      error_ = ScriptError{number_, reader_.Problem()};
    }
    return false;
  }

  // What the lines read so far hold.
  Script& Read() { return reader_.Read(); }

  // After the last line: the whole script, or the error and nothing of the script.
  ScriptReading Reading() {
    if (!error_) return ScriptReading{std::move(reader_.Read()), std::nullopt};
    ScriptReading failed;
    failed.script.name = std::move(reader_.Read().name);
    failed.error = error_;
    return failed;
  }

 private:
  std::string_view text_;
  Reader reader_;
  std::size_t start_ = 0;
  int number_ = 0;
  std::optional<ScriptError> error_;
};

}  // namespace

ScriptReading ParseScript(std::string_view text, std::string_view name) {
  LineByLine lines(text, name);
  while (lines.Next()) {
  }
  return lines.Reading();
}

ScriptReading CheckScript(std::string_view text, std::string_view name) {
  LineByLine lines(text, name);
  while (lines.Next())
    lines.Read().timeline.inputs.clear();
  return lines.Reading();
}

class ScriptInput::Lines : public LineByLine {
  using LineByLine::LineByLine;
};

ScriptInput::ScriptInput(std::string_view text) : lines_(std::make_unique<Lines>(text, "")) {}

ScriptInput::~ScriptInput() = default;

std::optional<TimedInput> ScriptInput::Next() {
  // A line holds one input at most; the snapshots are the run's already.
  std::vector<TimedInput>& inputs = lines_->Read().timeline.inputs;
  while (inputs.empty()) {
    if (!lines_->Next()) return std::nullopt;
    lines_->Read().snapshots.clear();
  }
  TimedInput input = std::move(inputs.front());
  inputs.clear();
  return input;
}

std::string DescribeError(const ScriptError& error, std::string_view name) {
  return std::string(name) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace platform::recording
