/*
 * Cuts script text into lines and words and passes each line that has words to a single Reader,
 * which checks the directive and adds it to the script it builds. The Reader remembers the last
 * time and whether a clock or a timed directive has come, so lines must reach it in file order. A
 * malformed line throws LineError up to ParseScript, which stops there and returns the error with
 * its line number.
 */
#include "tools/runner/ScriptReader.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/KeyNames.h"
#include "programs/Quoting.h"

namespace runner {

using programs::QuotedForMessage;

namespace {

// Far beyond any run, and far enough below the clock's limit that "one past the end"
// can never overflow.
constexpr std::uint64_t LargestTime = 1'000'000'000'000'000ull;

// Holds no line number: it may be thrown deep in an operand check, and ParseScript adds the number
// when it catches it.
struct LineError {
  std::string message;
};

// Counting '\r' as blank lets lines ending in "\r\n" read the same as those ending in "\n". The
// newline itself is absent because ParseScript splits on it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words are views into the script text, not copies, so that text must outlive them. A '#' cuts
// the line even inside a word: "snap 5 a#b.png" names the file "a".
std::vector<std::string_view> WordsOf(std::string_view line) {
  if (const auto comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
      ++i;
    // After trailing blanks `start` is already at the end of the line, and no empty word may be
    // added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Plain decimal digits only: no sign, no blanks, no base prefix.
std::optional<std::uint64_t> DecimalNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow would wrap silently. With
    // 1844674407370955161 read so far, a next digit 5 just fits and a 6 is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Takes Line for each line in turn, then Take once, which moves the finished script out and leaves
// nothing useful behind.
class Reader {
 public:
  explicit Reader(std::string_view name) { script_.name = std::string(name); }

  // `words` must not be empty: the first is taken as the directive without a check.
  void Line(int number, const std::vector<std::string_view>& words) {
    line_ = number;
    const std::string_view directive = words[0];
    const std::vector<std::string_view> operands(words.begin() + 1, words.end());
    if (directive == "clock") {
      Clock(operands);
    } else if (directive == "key") {
      Keys(operands, false);
    } else if (directive == "press") {
      Keys(operands, true);
    } else if (directive == "break") {
      Break(operands);
    } else if (directive == "snap") {
      Snap(operands);
    } else if (directive == "end") {
      End(operands);
    } else {
      throw LineError{"unknown directive " + QuotedForMessage(directive)};
    }
  }

  Script Take() { return std::move(script_); }

 private:
  void Clock(const std::vector<std::string_view>& operands) {
    if (sawClock_) throw LineError{"clock given twice"};
    if (sawTimed_) throw LineError{"clock must come before any timed directive"};
    if (operands.empty()) throw LineError{"clock needs a time of day HH:MM:SS"};
    Surplus(operands, 1);
    const std::string_view text = operands[0];
    const auto part = [&](std::size_t at, std::uint64_t limit) -> std::optional<std::uint64_t> {
      const auto value = DecimalNumber(text.substr(at, 2));
      if (!value || *value > limit) return std::nullopt;
      return value;
    };
    // The length is settled before any part is cut out, because substr throws when its start lies
    // past the end of a short word.
    const bool shaped = text.size() == 8 && text[2] == ':' && text[5] == ':';
    const auto hours = shaped ? part(0, 23) : std::nullopt;
    const auto minutes = shaped ? part(3, 59) : std::nullopt;
    const auto seconds = shaped ? part(6, 59) : std::nullopt;
    if (!hours || !minutes || !seconds) {
      throw LineError{"bad clock " + QuotedForMessage(text) + ": want HH:MM:SS, 00:00:00 to 23:59:59"};
    }
    // 01:02:03 gives ((1 * 60 + 2) * 60 + 3) * 1000 = 3723000. The largest result, 86399000 for
    // 23:59:59, fits 32 bits easily.
    script_.timeline.clockAtStart =
        static_cast<std::uint32_t>(((*hours * 60 + *minutes) * 60 + *seconds) * 1000);
    sawClock_ = true;
  }

  void Keys(const std::vector<std::string_view>& operands, bool byName) {
    const char* what = byName ? "press" : "key";
    const std::uint64_t time = Time(operands, what);
    if (operands.size() < 2) {
      throw LineError{std::string(what) +
                      (byName ? " needs at least one key name" : " needs at least one key code")};
    }
    platform::TimedInput input{time, false, {}};
    for (std::size_t i = 1; i < operands.size(); ++i) {
      if (byName) {
        const auto key = platform::KeystrokeNamed(operands[i]);
        if (!key) throw LineError{"unknown key name " + QuotedForMessage(operands[i])};
        input.keys.push_back(*key);
      } else {
        const std::uint8_t code = Code(operands[i]);
        // A 0 takes the next operand as its scan code, hence the extra ++i: "key 100 0 72 13"
        // queues extended key 72, then character 13. Only a 0 in last place is character 0.
        if (code == 0 && i + 1 < operands.size()) {
          input.keys.push_back(platform::Keystroke::Extended(Code(operands[++i])));
        } else {
          input.keys.push_back(platform::Keystroke::Character(code));
        }
      }
    }
    script_.timeline.inputs.push_back(std::move(input));
  }

  void Break(const std::vector<std::string_view>& operands) {
    const std::uint64_t time = Time(operands, "break");
    Surplus(operands, 1);
    script_.timeline.inputs.push_back(platform::TimedInput{time, true, {}});
  }

  void Snap(const std::vector<std::string_view>& operands) {
    const std::uint64_t time = Time(operands, "snap");
    if (operands.size() < 2) throw LineError{"snap needs a file name"};
    Surplus(operands, 2);
    // The line number is kept so that a snapshot that fails later, during the run, can still be
    // traced to its directive.
    script_.snapshots.push_back(ScriptSnapshot{time, std::string(operands[1]), line_});
  }

  // Lines after this one are still read, and their times must not be before the end time, as it
  // passes through Time like the others.
  void End(const std::vector<std::string_view>& operands) {
    if (script_.timeline.endTime) throw LineError{"end given twice"};
    const std::uint64_t time = Time(operands, "end");
    Surplus(operands, 1);
    script_.timeline.endTime = time;
  }

  // The first operand, the time, which must not be before the previous directive's.
  std::uint64_t Time(const std::vector<std::string_view>& operands, const char* directive) {
    if (operands.empty()) throw LineError{std::string(directive) + " needs a time"};
    const auto time = DecimalNumber(operands[0]);
    if (!time)
      throw LineError{"bad time " + QuotedForMessage(operands[0]) + ": want milliseconds, digits only"};
    if (*time > LargestTime) throw LineError{"time " + std::string(operands[0]) + " is too large"};
    // Equal times are allowed, so several directives can share one moment. The first timed
    // directive has nothing to be compared with.
    if (sawTimed_ && *time < lastTime_) {
      throw LineError{"time " + std::to_string(*time) + " is before the previous directive's " +
                      std::to_string(lastTime_)};
    }
    // Also shuts out a later clock directive, which Clock refuses once this is set.
    sawTimed_ = true;
    lastTime_ = *time;
    return *time;
  }

  std::uint8_t Code(std::string_view word) {
    const auto code = DecimalNumber(word);
    if (!code) throw LineError{"bad key code " + QuotedForMessage(word) + ": want 0 to 255"};
    if (*code > 255) throw LineError{"key code " + std::string(word) + " is above 255"};
    return static_cast<std::uint8_t>(*code);
  }

  // Reports only operands beyond `wanted`, naming the first; callers check for missing ones
  // themselves, before they index.
  static void Surplus(const std::vector<std::string_view>& operands, std::size_t wanted) {
    if (operands.size() > wanted) throw LineError{"unexpected operand " + QuotedForMessage(operands[wanted])};
  }

  Script script_;
  int line_ = 0;
  bool sawClock_ = false;
  bool sawTimed_ = false;
  std::uint64_t lastTime_ = 0;
};

}  // namespace

// Bad script text comes back as an error in the result, not as an exception.
ScriptReading ParseScript(std::string_view text, std::string_view name) {
  Reader reader(name);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    ++number;
    const auto words = WordsOf(text.substr(start, stop - start));
    // For a last line without a newline this lands one past the end of the text, which ends the
    // loop.
    start = stop + 1;
    // Blank and comment lines are skipped only after being counted, so that reported numbers match
    // the file.
    if (words.empty()) continue;
    try {
      reader.Line(number, words);
    } catch (const LineError& error) {
      // A fresh reading with just the name: what earlier lines had built is dropped, so no
      // half-read script gets out.
      ScriptReading failed;
      failed.script.name = std::string(name);
      failed.error = ScriptError{number, error.message};
      return failed;
    }
  }
  return ScriptReading{reader.Take(), std::nullopt};
}

std::string DescribeError(const ScriptError& error, std::string_view name) {
  return std::string(name) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace runner
