// Which parts of the source may include which. The game (shell/, match/) sees of the
// platform only Graph.h and Crt.h; the platform knows nothing above it; what the hosts share,
// the platform under it and the recording format are plain C++, and the recording format
// knows no host; SDL appears only in the live host, Emscripten only in the web host and its
// program, the operating system only in its own part of the platform and the desktop's own
// sides; online play is known to neither the game nor the platform, and knows nothing of the
// game, the programs or the tools; its desktop side (SDL, libwebsockets) and its page's side
// know nothing of each other, and its shared part, plain C++, of neither; the programs know
// nothing of the tools, and neither of the tests or the benchmarks. Every folder is read to
// its bottom, every include resolved as the compiler finds it (beside the including file
// first), each rule is seen to fail on a scratch tree that breaks it once, and each breach
// named by the rules it breaks and no other. The build holds the same walls (each part
// compiles against a view of the tree, cmake/IncludeViews.cmake): every view is checked to
// hold only what its part may include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;  // relative to the source tree
  int line;
  bool angled;         // <...> rather than "..."
  std::string target;  // as written, without its brackets or quotes
  std::string path;    // a quoted include: the file it names, relative to the source tree
};

// The comparison is exact and takes in the last extension alone, so "Court.H" or "version.h.in" is
// passed over. A source file with an ending outside this list is not read, and no rule can then
// fail on it.
bool IsSourceFile(const fs::path& path) {
  static const std::vector<std::string> extensions{".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".c", ".inc"};
  const std::string extension = path.extension().string();
  for (const std::string& known : extensions) {
    if (extension == known) return true;
  }
  return false;
}

// Build trees, the version control's own files and installed packages are not the source.
bool IsSkippedFolder(const fs::path& path) {
  // rfind with position 0 matches at the start of the name or not at all, so this is a prefix
  // test: "build" and "build-web" are both skipped, "rebuild" is not.
  const std::string name = path.filename().string();
  return name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0 || name == "node_modules";
}

// A quoted include names the file beside the including one when there is one there, else a
// file from the top of the tree, as the include paths give it. Where neither is there (a
// scratch tree), a bare name or one that climbs with "." is taken to be beside.
std::string Resolve(const fs::path& root, const std::string& file, const std::string& target) {
  // The folding of ".." is done on the text alone, without the disk. The rules compare the
  // beginnings of paths, so "match/../shell/MenuState.h" left unfolded would pass for a file of
  // match/; folded it is shell/MenuState.h.
  const fs::path beside = (fs::path(file).parent_path() / target).lexically_normal();
  const fs::path fromTop = fs::path(target).lexically_normal();
  if (fs::exists(root / beside)) return beside.generic_string();
  if (fs::exists(root / fromTop)) return fromTop.generic_string();
  // A target such as "shell/../match/Court.h" has a slash and no leading dot, so it is read from
  // the top of the tree and comes out as match/Court.h.
  const bool besideByName = target.rfind('.', 0) == 0 || target.find('/') == std::string::npos;
  return (besideByName ? beside : fromTop).generic_string();
}

// Every #include of every C or C++ file under `root`, all folders down.
std::vector<Include> IncludesIn(const fs::path& root) {
  // Group 1 is the opening bracket or quote, group 2 the target. Spaces are accepted before and
  // after the "#", as the preprocessor accepts them, while an include behind "//" does not match
  // because the directive must be the first thing on its line. Being static, the expression is
  // compiled once for all the trees the tests read.
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
  std::vector<Include> includes;
  // The iterator is advanced by hand because disable_recursion_pending is a member of the iterator
  // itself, which a range-based loop would keep out of reach.
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator();
       ++entry) {
    if (entry->is_directory() && IsSkippedFolder(entry->path())) {
      // Without this the loop would pass over the folder's own entry and still walk down into its
      // files at the next step.
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_regular_file() || !IsSourceFile(entry->path())) continue;
    // Relative, and with "/" on every system, since the rules write their folders that way.
    const std::string file = fs::relative(entry->path(), root).generic_string();
    std::ifstream in(entry->path());
    std::string text;
    std::smatch match;
    // The count goes up in the loop header, so lines left by `continue` are counted too and the
    // number agrees with an editor's.
    for (int line = 1; std::getline(in, text); ++line) {
      if (!std::regex_search(text, match, directive)) continue;
      const bool angled = match[1] == "<";
      const std::string target = match[2];
      // An angled include is not looked up in the tree; the rules judge it by its target.
      includes.push_back({file, line, angled, target, angled ? "" : Resolve(root, file, target)});
    }
  }
  return includes;
}

// The slash is added so that "platform/host" does not take in "platform/hosting/Keys.h". The
// folder's own name is not under itself.
bool Under(const std::string& path, const std::string& folder) {
  return path.rfind(folder + "/", 0) == 0;
}

// Accepts a path equal to an entry as well, which lets a list name a single file such as
// programs/WebMain.cpp. An empty list matches nothing, so a rule with no exemptions leaves nothing
// out.
bool UnderAny(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (Under(path, folder) || path == folder) return true;
  }
  return false;
}

// The platform's own top level, without its hosts' folders.
bool InPlatformBelowTheHosts(const std::string& path) {
  // The parent must be exactly "platform": platform/Graph.h has that parent, while
  // platform/host/HostKeys.h has "platform/host" and is refused.
  return Under(path, "platform") && fs::path(path).parent_path() == "platform";
}

// A header of the C++ standard library: a bare name, such as <cstdint> or <string_view>.
// The operating system's, the C library's and every other library's have a ".h" or a folder.
bool IsStandardHeader(const Include& include) {
  return include.angled && include.target.find('.') == std::string::npos &&
         include.target.find('/') == std::string::npos;
}

// A prefix test, so <SDL.h> and <SDL2/SDL.h> both count.
bool IsSdl(const Include& include) {
  return include.angled && include.target.rfind("SDL", 0) == 0;
}

// Covers <emscripten.h> as well as headers in its folder, such as <emscripten/html5.h>.
bool IsEmscripten(const Include& include) {
  return include.angled && include.target.rfind("emscripten", 0) == 0;
}

bool IsLibwebsockets(const Include& include) {
  return include.angled && include.target.rfind("libwebsockets", 0) == 0;
}

// A header of the operating system or the C library (<unistd.h>, <sys/socket.h>, <time.h>):
// any other than the C++ standard library's and those of the libraries the tree uses.
bool IsOperatingSystem(const Include& include) {
  static const std::vector<std::string> libraries{"SDL", "emscripten", "libwebsockets", "X11/",
                                                  "png.h", "zlib.h", "gtest/", "gmock/"};
  if (!include.angled || IsStandardHeader(include)) return false;
  for (const std::string& library : libraries) {
    if (include.target.rfind(library, 0) == 0) return false;
  }
  return true;
}

// The platform's own top level, what the hosts share, or one more of the platform's folders.
bool InPlatformWithin(const std::string& path, const std::vector<std::string>& folders) {
  return InPlatformBelowTheHosts(path) || UnderAny(path, folders);
}

// A rule holds for a file that lies under one of `folders` and not in `exempt`; Breaches then
// calls `allowed` for each include of that file, and false is a breach. Over the real source tree
// a rule must hold for at least one include, or EveryRuleHoldsInTheSourceTree fails.
struct Rule {
  // Shown in the failure messages, and its beginning is what PlantedBreaches uses to pick the
  // rule. Rewording the start means changing those rows too.
  std::string name;
  std::vector<std::string> folders;  // the files it holds for, all folders down; "" the whole tree
  std::vector<std::string> exempt;   // files and folders among those that it leaves out
  std::function<bool(const Include&)> allowed;
};

// Each part's rule judges what it may include of the parts beside and below it; what lies
// above it (outside the platform, for the platform's parts) is judged by the rule of the
// whole, so that each breach is named by the rule it breaks.
std::vector<Rule> Rules() {
  return {
      {"the game sees of the platform only Graph.h and Crt.h, and nothing of the hosts, the recording "
       "format, the programs, the tools or online play",
       {"shell", "match"},
       {},
       [](const Include& include) {
         if (include.angled) return IsStandardHeader(include);
         return UnderAny(include.path, {"shell", "match"}) || include.path == "platform/Graph.h" ||
                include.path == "platform/Crt.h";
       }},
      {"the match knows nothing of the menus",
       {"match"},
       {},
       [](const Include& include) { return include.angled || !Under(include.path, "shell"); }},
      {"the platform knows nothing above it: not the game, the programs, the tools, online play, the "
       "tests or the benchmarks",
       {"platform"},
       {},
       [](const Include& include) { return include.angled || Under(include.path, "platform"); }},
      {"the platform under the hosts knows none of its hosts, nor the recording format",
       {"platform"},
       {"platform/host", "platform/live", "platform/web", "platform/posix", "platform/recording"},
       [](const Include& include) {
         return include.angled || !Under(include.path, "platform") || InPlatformBelowTheHosts(include.path);
       }},
      {"the platform under the hosts is plain C++",
       {"platform"},
       {"platform/host", "platform/live", "platform/web", "platform/posix", "platform/recording"},
       [](const Include& include) { return !include.angled || IsStandardHeader(include); }},
      {"what the hosts share is plain C++ without threads, over the platform under the hosts alone",
       {"platform/host"},
       {},
       [](const Include& include) {
         if (include.angled) return IsStandardHeader(include) && include.target != "thread";
         return !Under(include.path, "platform") || InPlatformWithin(include.path, {"platform/host"});
       }},
      {"the operating system's part knows of the hosts only what they share",
       {"platform/posix"},
       {},
       [](const Include& include) {
         return include.angled || !Under(include.path, "platform") ||
                InPlatformWithin(include.path, {"platform/host", "platform/posix"});
       }},
      {"the live host knows nothing of the web host nor of the recording format",
       {"platform/live"},
       {},
       [](const Include& include) {
         return include.angled || !Under(include.path, "platform") ||
                InPlatformWithin(include.path, {"platform/host", "platform/posix", "platform/live"});
       }},
      {"the web host knows nothing of the live host, the operating system's part nor the recording format",
       {"platform/web"},
       {},
       [](const Include& include) {
         return include.angled || !Under(include.path, "platform") ||
                InPlatformWithin(include.path, {"platform/host", "platform/web"});
       }},
      {"the recording format is plain C++ over the platform under the hosts, and knows no host",
       {"platform/recording"},
       {},
       [](const Include& include) {
         if (include.angled) return IsStandardHeader(include);
         return !Under(include.path, "platform") || InPlatformWithin(include.path, {"platform/recording"});
       }},
      {"online play knows nothing of the game, the programs, the tools, the tests or the benchmarks",
       {"online"},
       {},
       [](const Include& include) {
         return include.angled || UnderAny(include.path, {"online", "platform"});
       }},
      {"online play's shared part is plain C++ over the platform, what the hosts share and the recording "
       "format",
       {"online"},
       {"online/live", "online/web"},
       [](const Include& include) {
         if (include.angled) return IsStandardHeader(include);
         if (Under(include.path, "online")) return !UnderAny(include.path, {"online/live", "online/web"});
         return !Under(include.path, "platform") ||
                InPlatformWithin(include.path, {"platform/host", "platform/recording"});
       }},
      {"the desktop's side of online play knows nothing of the page's",
       {"online/live"},
       {},
       [](const Include& include) {
         return include.angled || !UnderAny(include.path, {"online/web", "platform/web"});
       }},
      {"the page's side of online play knows nothing of the desktop's",
       {"online/web"},
       {},
       [](const Include& include) {
         return include.angled || !UnderAny(include.path, {"online/live", "platform/live", "platform/posix"});
       }},
      {"the programs know nothing of the tools, the tests or the benchmarks",
       {"programs"},
       {},
       [](const Include& include) {
         return include.angled || UnderAny(include.path, {"platform", "shell", "match", "online", "programs"});
       }},
      {"the tools know nothing of the tests or the benchmarks",
       {"tools"},
       {},
       [](const Include& include) {
         return include.angled ||
                UnderAny(include.path, {"platform", "shell", "match", "online", "programs", "tools"});
       }},
      {"SDL only in the live host, online play's desktop side, their tests and the benchmarks",
       {""},
       {"platform/live", "online/live", "tests", "bench"},
       [](const Include& include) { return !IsSdl(include); }},
      {"libwebsockets only on online play's desktop side and in the benchmarks (a relay's floor measured on it)",
       {""},
       {"online/live", "bench"},
       [](const Include& include) { return !IsLibwebsockets(include); }},
      {"Emscripten only in the web host, its program and online play's side of the page",
       {""},
       {"platform/web", "programs/WebMain.cpp", "programs/WebRecording.cpp", "online/web"},
       [](const Include& include) { return !IsEmscripten(include); }},
      {"the operating system only in its own part of the platform (platform/posix/), the desktop's own "
       "sides (the live host, online play's desktop side), the tests and the benchmarks",
       {""},
       {"platform/posix", "platform/live", "online/live", "tests", "bench"},
       [](const Include& include) { return !IsOperatingSystem(include); }},
  };
}

bool Holds(const Rule& rule, const std::string& file) {
  for (const std::string& folder : rule.folders) {
    // The empty folder needs its own test: Under would look for a leading "/" and find none in a
    // relative path, and the rules for the whole tree would hold for no file. An exemption wins
    // whichever folder matched.
    if ((folder.empty() || Under(file, folder)) && !UnderAny(file, rule.exempt)) return true;
  }
  return false;
}

// Each breach as "file:line includes <target>".
std::vector<std::string> Breaches(const Rule& rule, const std::vector<Include>& includes) {
  std::vector<std::string> breaches;
  for (const Include& include : includes) {
    if (!Holds(rule, include.file) || rule.allowed(include)) continue;
    // The brackets or quotes are put back so that the message reads like the source line.
    // FailsItsRule depends on this, as it compares the message with the text it planted.
    const std::string written = include.angled ? "<" + include.target + ">" : "\"" + include.target + "\"";
    breaches.push_back(include.file + ":" + std::to_string(include.line) + " includes " + written);
  }
  return breaches;
}

// The tree is read once and all rules are run over the same list. Failures are added without
// stopping, so one run reports the breaches of every rule together.
TEST(Layering, EveryRuleHoldsInTheSourceTree) {
  const std::vector<Include> includes = IncludesIn(PALETKI_SOURCE_DIR);
  for (const Rule& rule : Rules()) {
    // A rule over folders that were moved or emptied would hold for nothing.
    int held = 0;
    // Holds gives 0 or 1, so `held` counts includes, not files.
    for (const Include& include : includes)
      held += Holds(rule, include.file);
    EXPECT_GT(held, 0) << "no include under the folders of: " << rule.name;
    for (const std::string& breach : Breaches(rule, includes))
      ADD_FAILURE() << rule.name << ": " << breach;
  }
}

// Two headers are really written, to try the lookups on disk; the last three targets exist nowhere
// in the tree and are settled by their spelling.
TEST(Layering, QuotedIncludesAreFoundBesideTheirFileFirst) {
  scratch::ScratchDirectory tree("paletki-layering");
  fs::create_directories(tree.Path() / "match");
  // An ofstream does not create folders, hence the call before it. The temporary is destroyed at
  // the end of the statement, which closes the file before Resolve looks for it.
  std::ofstream(tree.Path() / "match" / "MatchState.h") << "\n";
  fs::create_directories(tree.Path() / "tools" / "runner");
  std::ofstream(tree.Path() / "tools" / "runner" / "Script.h") << "\n";
  EXPECT_EQ(Resolve(tree.Path(), "match/Paddle.h", "MatchState.h"), "match/MatchState.h");
  // Beside the including file this would be match/tools/runner/Script.h, which does not exist, so
  // the file from the top is found.
  EXPECT_EQ(Resolve(tree.Path(), "match/Paddle.h", "tools/runner/Script.h"), "tools/runner/Script.h");
  EXPECT_EQ(Resolve(tree.Path(), "tools/runner/Run.cpp", "tools/runner/Script.h"), "tools/runner/Script.h");
  EXPECT_EQ(Resolve(tree.Path(), "tools/runner/Run.cpp", "Script.h"), "tools/runner/Script.h");
  // Neither beside nor from the top: as the name reads.
  EXPECT_EQ(Resolve(tree.Path(), "match/Paddle.h", "Court.h"), "match/Court.h");
  // A slash and no leading dot: read from the top, not as match/platform/Graph.h.
  EXPECT_EQ(Resolve(tree.Path(), "match/Paddle.h", "platform/Graph.h"), "platform/Graph.h");
  // The leading dot makes it relative to match/, and match/../shell folds to shell.
  EXPECT_EQ(Resolve(tree.Path(), "match/Paddle.h", "../shell/MenuState.h"), "shell/MenuState.h");
}

// One include planted in an otherwise empty tree, and the rules it breaks: no other rule
// may name it, so that its message says what is wrong.
struct Breach {
  const char* name;
  friend void PrintTo(const Breach& breach, std::ostream* out) { *out << breach.name; }
  const char* file;
  const char* include;
  std::vector<std::string> rules;  // the start of each rule's name
};

const std::string Game = "the game sees";
const std::string Menus = "the match knows";
const std::string PlatformAbove = "the platform knows nothing above it";
const std::string PlatformHosts = "the platform under the hosts knows";
const std::string PlatformPlain = "the platform under the hosts is plain";
const std::string Shared = "what the hosts share";
const std::string Posix = "the operating system's part";
const std::string Live = "the live host knows";
const std::string Web = "the web host knows";
const std::string Recording = "the recording format";
const std::string Online = "online play knows";
const std::string OnlineShared = "online play's shared part";
const std::string DesktopSide = "the desktop's side";
const std::string PagesSide = "the page's side";
const std::string Programs = "the programs know";
const std::string Tools = "the tools know";
const std::string Sdl = "SDL only";
const std::string Websockets = "libwebsockets only";
const std::string Emscripten = "Emscripten only";
const std::string System = "the operating system only";

const Breach PlantedBreaches[] = {
    {"GameIncludesTheSurface", "match/Court.cpp", "\"platform/Surface.h\"", {Game}},
    {"GameHeaderIncludesTheHostConsole", "shell/deep/Menu.h", "\"platform/host/HostConsole.h\"", {Game}},
    {"GameIncludesTheLiveHost", "match/Rally.cpp", "\"platform/live/LiveConsole.h\"", {Game}},
    {"GameIncludesTheOperatingSystemsPart", "match/Rally.cpp", "\"platform/posix/Process.h\"", {Game}},
    {"GameIncludesTheRecordingFormat", "match/Rally.cpp", "\"platform/recording/Script.h\"", {Game}},
    {"GameIncludesAProgram", "shell/MainMenu.cpp", "\"programs/InProcessRun.h\"", {Game}},
    {"GameIncludesOnlinePlay", "match/Rally.cpp", "\"online/Session.h\"", {Game}},
    {"GameIncludesAnOperatingSystemHeader", "shell/TitleScreen.cpp", "<unistd.h>", {Game, System}},
    {"GameClimbsOutOfItsFolder", "match/Court.cpp", "\"../platform/Surface.h\"", {Game}},
    {"GameIncludesOnlinePlaysDesktopSide", "shell/MainMenu.cpp", "\"online/live/RoomLink.h\"", {Game}},
    {"MatchIncludesTheMenus", "match/sub/Rally.cpp", "\"shell/MenuState.h\"", {Menus}},
    {"MatchIncludesTheMenusBeside", "match/Rally.cpp", "\"../shell/MenuState.h\"", {Menus}},
    {"PlatformIncludesTheGame", "platform/FrameBuffer.cpp", "\"match/MatchState.h\"", {PlatformAbove}},
    {"HostIncludesTheGame", "platform/live/deep/Display.cpp", "\"match/Court.h\"", {PlatformAbove}},
    {"PlatformIncludesAProgram", "platform/Graph.cpp", "\"programs/InProcessRun.h\"", {PlatformAbove}},
    {"PlatformIncludesTheTools", "platform/web/Page.cpp", "\"tools/runner/ScriptRunner.h\"", {PlatformAbove}},
    {"PlatformIncludesOnlinePlay", "platform/host/HostKeys.cpp", "\"online/Session.h\"", {PlatformAbove}},
    {"PlatformIncludesOnlinePlaysDesktopSide", "platform/live/LiveDisplay.cpp", "\"online/live/LiveRoom.h\"",
     {PlatformAbove}},
    {"PlatformUnderTheHostsIncludesAHost", "platform/Console.cpp", "\"platform/host/HostConsole.h\"",
     {PlatformHosts}},
    {"PlatformUnderTheHostsIncludesTheRecordingFormat", "platform/Surface.cpp", "\"platform/recording/Script.h\"",
     {PlatformHosts}},
    {"PlatformUnderTheHostsIncludesTheSystem", "platform/Console.cpp", "<sys/time.h>", {PlatformPlain, System}},
    {"SharedHostIncludesSdl", "platform/host/deep/Keys.cpp", "<SDL.h>", {Shared, Sdl}},
    {"SharedHostIncludesEmscripten", "platform/host/Keys.cpp", "<emscripten/html5.h>", {Shared, Emscripten}},
    {"SharedHostIncludesPosix", "platform/host/Keys.cpp", "<signal.h>", {Shared, System}},
    {"SharedHostIncludesAThread", "platform/host/Keys.cpp", "<thread>", {Shared}},
    {"SharedHostIncludesTheLiveHost", "platform/host/Keys.cpp", "\"platform/live/KeyMapping.h\"", {Shared}},
    {"SharedHostIncludesTheOperatingSystemsPart", "platform/host/Keys.cpp", "\"platform/posix/Signals.h\"",
     {Shared}},
    {"SharedHostIncludesTheRecordingFormat", "platform/host/HostConsole.cpp", "\"platform/recording/ScriptLines.h\"",
     {Shared}},
    {"OperatingSystemsPartIncludesSdl", "platform/posix/Clock.cpp", "<SDL2/SDL.h>", {Sdl}},
    {"OperatingSystemsPartIncludesTheLiveHost", "platform/posix/Clock.cpp", "\"platform/live/LiveConsole.h\"",
     {Posix}},
    {"LiveHostIncludesTheWebHost", "platform/live/LiveConsole.cpp", "\"platform/web/WebConsole.h\"", {Live}},
    {"LiveHostIncludesTheRecordingFormat", "platform/live/LiveConsole.cpp", "\"platform/recording/Script.h\"",
     {Live}},
    {"WebHostIncludesTheLiveHost", "platform/web/WebConsole.cpp", "\"platform/live/KeyMapping.h\"", {Web}},
    {"WebHostIncludesTheOperatingSystemsPart", "platform/web/WebConsole.cpp", "\"platform/posix/Process.h\"",
     {Web}},
    {"WebHostIncludesTheRecordingFormat", "platform/web/WebConsole.cpp", "\"platform/recording/ScriptReader.h\"",
     {Web}},
    {"WebHostIncludesSdl", "platform/web/deep/Canvas.cpp", "<SDL.h>", {Sdl}},
    {"RecordingFormatIncludesWhatTheHostsShare", "platform/recording/ScriptReader.cpp",
     "\"platform/host/HostKeys.h\"", {Recording}},
    {"RecordingFormatIncludesTheLiveHost", "platform/recording/deep/Lines.cpp", "\"platform/live/LiveConsole.h\"",
     {Recording}},
    {"RecordingFormatIncludesTheSystem", "platform/recording/ScriptFile.cpp", "<sys/stat.h>", {Recording, System}},
    {"RecordingFormatIncludesSdl", "platform/recording/ScriptFile.cpp", "<SDL.h>", {Recording, Sdl}},
    {"RecordingFormatIncludesTheGame", "platform/recording/ScriptReader.cpp", "\"match/MatchState.h\"",
     {PlatformAbove}},
    {"RecordingFormatIncludesTheRunner", "platform/recording/ScriptReader.cpp", "\"tools/runner/ScriptRunner.h\"",
     {PlatformAbove}},
    {"RecordingFormatIncludesAProgram", "platform/recording/Quoting.cpp", "\"programs/CommandLine.h\"",
     {PlatformAbove}},
    {"ProgramIncludesSdl", "programs/LiveMain.cpp", "<SDL.h>", {Sdl}},
    {"ProgramIncludesTheSystem", "programs/LiveMain.cpp", "<unistd.h>", {System}},
    {"ProgramIncludesTheTools", "programs/LiveMain.cpp", "\"tools/runner/CommandLine.h\"", {Programs}},
    {"ProgramIncludesTheTests", "programs/deep/Main.cpp", "\"tests/GameHarness.h\"", {Programs}},
    {"ToolIncludesSdl", "tools/runner/deep/Run.cpp", "<SDL.h>", {Sdl}},
    {"ToolIncludesTheTests", "tools/runner/ScriptRunner.cpp", "\"tests/GameHarness.h\"", {Tools}},
    {"ToolIncludesTheBenchmarks", "tools/randomplay/RandomPlay.cpp", "\"bench/Probes.h\"", {Tools}},
    {"LiveHostIncludesEmscripten", "platform/live/deep/Display.cpp", "<emscripten.h>", {Emscripten}},
    {"LiveProgramIncludesEmscripten", "programs/LiveMain.cpp", "<emscripten.h>", {Emscripten}},
    {"TestIncludesEmscripten", "tests/WebTest.cpp", "<emscripten/html5.h>", {Emscripten}},
    {"OnlinePlayIncludesEmscripten", "online/Client.cpp", "<emscripten.h>", {OnlineShared, Emscripten}},
    {"OnlinePlayIncludesTheGame", "online/deep/Session.cpp", "\"match/MatchState.h\"", {Online}},
    {"OnlinePlayIncludesTheMenus", "online/Session.cpp", "\"shell/MenuState.h\"", {Online}},
    {"OnlinePlayIncludesAProgram", "online/Session.cpp", "\"programs/InProcessRun.h\"", {Online}},
    {"OnlinePlayIncludesTheTools", "online/Session.cpp", "\"tools/runner/ScriptLines.h\"", {Online}},
    {"OnlinePlayIncludesTheTests", "online/web/OnlinePage.cpp", "\"tests/OnlineWorld.h\"", {Online}},
    {"OnlinePlayIncludesSdl", "online/Session.cpp", "<SDL.h>", {OnlineShared, Sdl}},
    {"OnlinePlayIncludesTheSystem", "online/Lockstep.cpp", "<sys/socket.h>", {OnlineShared, System}},
    {"PagesSideIncludesSdl", "online/web/OnlinePage.cpp", "<SDL.h>", {Sdl}},
    {"PagesSideIncludesTheSystem", "online/web/OnlinePage.cpp", "<unistd.h>", {System}},
    {"DesktopSideIncludesTheGame", "online/live/LiveRoom.cpp", "\"shell/MainProgram.h\"", {Online}},
    {"SharedPartIncludesTheDesktopSide", "online/Session.cpp", "\"online/live/LiveRoom.h\"", {OnlineShared}},
    {"SharedPartIncludesThePagesSide", "online/deep/Session.cpp", "\"online/web/OnlinePage.h\"", {OnlineShared}},
    {"SharedPartIncludesTheLiveHost", "online/OnlinePlay.cpp", "\"platform/live/LiveDisplay.h\"",
     {OnlineShared}},
    {"SharedPartIncludesTheOperatingSystemsPart", "online/Session.cpp", "\"platform/posix/MonotonicClock.h\"",
     {OnlineShared}},
    {"DesktopSideIncludesThePagesSide", "online/live/LiveRoom.cpp", "\"online/web/OnlinePage.h\"", {DesktopSide}},
    {"DesktopSideIncludesTheWebHost", "online/live/LiveRoom.cpp", "\"platform/web/PageExports.h\"",
     {DesktopSide}},
    {"PagesSideIncludesTheDesktopSide", "online/web/OnlinePage.cpp", "\"online/live/RoomLink.h\"", {PagesSide}},
    {"PagesSideIncludesTheLiveHost", "online/web/OnlinePage.cpp", "\"platform/live/LiveDisplay.h\"", {PagesSide}},
    {"PagesSideIncludesTheOperatingSystemsPart", "online/web/OnlinePage.cpp", "\"platform/posix/Process.h\"",
     {PagesSide}},
    {"OnlinePlayIncludesLibwebsockets", "online/Session.cpp", "<libwebsockets.h>", {OnlineShared, Websockets}},
    {"ProgramIncludesLibwebsockets", "programs/LiveOnline.cpp", "<libwebsockets.h>", {Websockets}},
    {"LiveHostIncludesLibwebsockets", "platform/live/LiveConsole.cpp", "<libwebsockets.h>", {Websockets}},
};

class PlantedBreach : public testing::TestWithParam<Breach> {};

TEST_P(PlantedBreach, FailsItsRulesAlone) {
  const Breach& breach = GetParam();
  scratch::ScratchDirectory tree("paletki-layering");
  const fs::path file = tree.Path() / breach.file;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "// planted\n#include <cstdint>\n  #  include " << breach.include << "\n";
  const std::vector<Include> includes = IncludesIn(tree.Path());
  std::vector<std::string> broken;
  for (const Rule& rule : Rules()) {
    const std::vector<std::string> breaches = Breaches(rule, includes);
    if (breaches.empty()) continue;
    EXPECT_EQ(breaches, std::vector<std::string>{std::string(breach.file) + ":3 includes " + breach.include})
        << rule.name;
    broken.push_back(rule.name);
  }
  ASSERT_EQ(broken.size(), breach.rules.size()) << testing::PrintToString(broken);
  for (std::size_t i = 0; i < broken.size(); ++i)
    EXPECT_EQ(broken[i].rfind(breach.rules[i], 0), 0u) << broken[i] << " is not " << breach.rules[i];
}

// Names each test after its row, so a failure shows which breach went unnoticed instead of a row
// number.
INSTANTIATE_TEST_SUITE_P(Layering, PlantedBreach, testing::ValuesIn(PlantedBreaches),
                         [](const testing::TestParamInfo<Breach>& planted) {
                           return std::string(planted.param.name);
                         });

// What the rules allow passes them: the planted trees fail for their include alone.
TEST(Layering, AllowedIncludesPassEveryRule) {
  scratch::ScratchDirectory tree("paletki-layering");
  const std::vector<std::pair<std::string, std::string>> files{
      {"match/Court.cpp",
       "\"platform/Graph.h\"\n#include \"MatchState.h\"\n#include \"shell/../match/Court.h\""},
      {"shell/MainMenu.cpp", "\"match/Rally.h\"\n#include \"platform/Crt.h\"\n#include <string_view>"},
      {"platform/Graph.cpp", "\"Palette.h\"\n#include \"platform/Surface.h\""},
      {"platform/host/HostConsole.cpp", "\"platform/Console.h\"\n#include <optional>"},
      {"platform/posix/Signals.cpp", "<signal.h>\n#include \"platform/host/Nanoseconds.h\""},
      {"platform/live/LiveConsole.cpp", "<SDL.h>\n#include <poll.h>\n#include \"platform/posix/Process.h\""},
      {"platform/web/WebConsole.cpp", "<emscripten.h>\n#include \"platform/host/HostConsole.h\""},
      {"platform/recording/ScriptReader.cpp",
       "\"platform/KeyNames.h\"\n#include \"Script.h\"\n#include <filesystem>"},
      {"programs/WebMain.cpp", "<emscripten.h>\n#include \"platform/recording/ScriptReader.h\""},
      {"online/Protocol.cpp", "\"online/Protocol.h\"\n#include \"platform/KeyBuffer.h\""},
      {"online/ReplayConsole.cpp", "\"platform/host/Nanoseconds.h\"\n#include \"platform/recording/Script.h\""},
      {"programs/LiveMain.cpp", "\"platform/live/LiveConsole.h\"\n#include \"shell/MainProgram.h\""},
      {"online/live/LiveRoom.cpp",
       "<SDL.h>\n#include <libwebsockets.h>\n#include <signal.h>\n#include \"platform/live/LiveDisplay.h\"\n"
       "#include \"platform/posix/Process.h\"\n#include \"online/Session.h\""},
      {"online/web/OnlinePage.cpp",
       "<emscripten.h>\n#include \"platform/web/PageExports.h\"\n#include \"platform/recording/ScriptLines.h\""},
      {"programs/LiveOnline.cpp", "\"online/live/LiveRoom.h\"\n#include \"shell/MainProgram.h\""},
      {"tools/runner/ScriptRunner.cpp",
       "<png.h>\n#include \"programs/InProcessRun.h\"\n#include \"platform/recording/Script.h\""},
      {"tools/fuzz/Fuzzer.cpp", "\"tools/randomplay/RandomPlay.h\"\n#include \"online/Protocol.h\""},
      {"tests/LiveTest.cpp", "<SDL.h>\n#include <unistd.h>\n#include \"tools/runner/ScriptRunner.h\""},
      {"bench/Probes.cpp", "<SDL.h>\n#include <sys/resource.h>\n#include \"tests/GameHarness.h\""},
  };
  for (const auto& [name, include] : files) {
    const fs::path file = tree.Path() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#include " << include << "\n";
  }
  const std::vector<Include> includes = IncludesIn(tree.Path());
  for (const Rule& rule : Rules())
    EXPECT_TRUE(Breaches(rule, includes).empty())
        << rule.name << ": " << testing::PrintToString(Breaches(rule, includes));
}

// The rules broken by a file of `file`'s part including `header`.
std::vector<std::string> RulesBrokenBy(const std::string& file, const std::string& header) {
  const Include include{file, 1, false, header, header};
  std::vector<std::string> broken;
  for (const Rule& rule : Rules()) {
    if (Holds(rule, file) && !rule.allowed(include)) broken.push_back(rule.name);
  }
  return broken;
}

// Each view of the build (build/views/PART/) holds only headers that a file of its part may
// include, and those that they include in turn (the game's view holds the three headers
// that Graph.h and Crt.h include, as its files must compile).
TEST(Layering, EveryIncludeViewOfTheBuildHoldsOnlyWhatItsPartMayInclude) {
  const std::vector<std::pair<std::string, std::string>> views{
      {"game", "shell/View.cpp"},
      {"platform", "platform/View.cpp"},
      {"host", "platform/host/View.cpp"},
      {"posix", "platform/posix/View.cpp"},
      {"live", "platform/live/View.cpp"},
      {"web", "platform/web/View.cpp"},
      {"recording", "platform/recording/View.cpp"},
      {"online", "online/View.cpp"},
      {"online-live", "online/live/View.cpp"},
      {"online-web", "online/web/View.cpp"},
      {"programs", "programs/View.cpp"},
      {"tools", "tools/View.cpp"},
  };
  const fs::path root = fs::path(PALETKI_BUILD_DIR) / "views";
  std::vector<std::string> seen;
  for (const auto& entry : fs::directory_iterator(root))
    seen.push_back(entry.path().filename().string());
  std::sort(seen.begin(), seen.end());
  std::vector<std::string> known;
  for (const auto& [name, file] : views)
    known.push_back(name);
  std::sort(known.begin(), known.end());
  EXPECT_EQ(seen, known) << "the views of the build and the parts this test knows";

  // The quoted includes of every header of the tree, as the compiler finds them.
  std::map<std::string, std::vector<std::string>> includedBy;
  for (const Include& include : IncludesIn(PALETKI_SOURCE_DIR)) {
    if (!include.angled) includedBy[include.file].push_back(include.path);
  }
  for (const auto& [name, file] : views) {
    const fs::path view = root / name;
    if (!fs::is_directory(view)) continue;
    std::set<std::string> held;
    for (const auto& entry : fs::recursive_directory_iterator(view)) {
      if (!entry.is_directory()) held.insert(entry.path().lexically_relative(view).generic_string());
    }
    EXPECT_FALSE(held.empty()) << name;
    std::set<std::string> reached;
    std::vector<std::string> next;
    for (const std::string& header : held) {
      if (RulesBrokenBy(file, header).empty()) next.push_back(header);
    }
    while (!next.empty()) {
      const std::string header = next.back();
      next.pop_back();
      if (!reached.insert(header).second) continue;
      for (const std::string& included : includedBy[header])
        next.push_back(included);
    }
    for (const std::string& header : held) {
      if (reached.count(header) == 0)
        ADD_FAILURE() << "the view " << name << " holds " << header << ", which its part may not include: "
                      << testing::PrintToString(RulesBrokenBy(file, header));
    }
  }
}

}  // namespace
