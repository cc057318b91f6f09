// Which parts of the source may include which. The game (shell/, match/) sees of the
// platform only Graph.h and Crt.h; the platform knows nothing above it; what the hosts share
// and the platform under it are plain C++; SDL appears only in the live host, Emscripten
// only in the web host and its program; online play is known to neither the game nor the
// platform, and knows nothing of the game; its desktop side (SDL, libwebsockets) and its
// page's side know nothing of each other, and its shared part of neither. Every folder is read to its bottom,
// every include resolved as the compiler finds it (beside the including file first), and each rule is seen to
// fail on a scratch tree that breaks it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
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

// The rules are judged one by one and their order has no effect. A file can fall under several,
// and its includes must then satisfy them all: match/Rally.cpp is held by the first two, and
// <SDL2/SDL.h> in platform/posix/Clock.cpp breaks both the operating system's rule and the one on
// SDL.
std::vector<Rule> Rules() {
  return {
      {"the game sees of the platform only Graph.h and Crt.h, and nothing of the hosts, programs, "
       "tools or online play",
       {"shell", "match"},
       {},
       [](const Include& include) {
         // This has to come before the folder checks. An angled include has an empty `path`, which
         // lies under no folder, so <string_view> would otherwise be reported as a breach.
         if (include.angled) return IsStandardHeader(include);
         return UnderAny(include.path, {"shell", "match"}) || include.path == "platform/Graph.h" ||
                include.path == "platform/Crt.h";
       }},
      {"the match knows nothing of the menus",
       {"match"},
       {},
       [](const Include& include) { return include.angled || !Under(include.path, "shell"); }},
      {"the platform knows nothing of the game, the programs, the tools, online play, the tests or "
       "the benchmarks",
       {"platform"},
       {},
       [](const Include& include) {
         // Angled includes pass here because this rule is about folders; libraries are left to the
         // rules further down. <SDL.h> in platform/live is fine by this one.
         return include.angled ||
                !UnderAny(include.path, {"shell", "match", "programs", "tools", "online", "tests", "bench"});
       }},
      {"the platform under the hosts is plain C++ and knows none of its hosts",
       {"platform"},
       {"platform/host", "platform/live", "platform/web", "platform/posix"},
       [](const Include& include) {
         // The four exempt folders have rules of their own. A new folder under platform/ falls
         // under this rule until it is listed there, and even an include of its own neighbour
         // would then fail, because InPlatformBelowTheHosts accepts files directly in platform/
         // and nothing deeper.
         return include.angled ? IsStandardHeader(include) : InPlatformBelowTheHosts(include.path);
       }},
      {"what the hosts share is plain C++ without threads, over the platform alone",
       {"platform/host"},
       {},
       [](const Include& include) {
         // <thread> has neither a dot nor a slash, so IsStandardHeader accepts it and it needs its
         // own refusal.
         if (include.angled) return IsStandardHeader(include) && include.target != "thread";
         return InPlatformBelowTheHosts(include.path) || Under(include.path, "platform/host");
       }},
      {"the operating system's part knows no host",
       {"platform/posix"},
       {},
       [](const Include& include) {
         // System headers such as <signal.h> belong here, so the test names the two libraries that
         // are refused instead of asking for standard headers.
         if (include.angled) return !IsSdl(include) && !IsEmscripten(include);
         return InPlatformBelowTheHosts(include.path) ||
                UnderAny(include.path, {"platform/host", "platform/posix"});
       }},
      {"the live host knows nothing of the web host",
       {"platform/live"},
       {},
       [](const Include& include) { return include.angled || !Under(include.path, "platform/web"); }},
      {"the web host knows nothing of the live host nor of the operating system's part",
       {"platform/web"},
       {},
       [](const Include& include) {
         // platform/host is left off the list on purpose of the rule: the web host builds on what
         // the hosts share, as platform/host/HostConsole.h.
         return include.angled || !UnderAny(include.path, {"platform/live", "platform/posix"});
       }},
      {"online play knows nothing of the game or the programs, and SDL only on its desktop side",
       {"online"},
       {},
       [](const Include& include) {
         // Looks at the including file, not at the target. Exempting online/live from the whole
         // rule would let it use SDL, but would also lift the ban on the game and the programs,
         // which still holds for it.
         if (include.angled) return !IsSdl(include) || Under(include.file, "online/live");
         return !UnderAny(include.path, {"shell", "match", "programs"});
       }},
      {"online play's shared part knows neither of its sides nor the hosts' own parts",
       {"online"},
       {"online/live", "online/web"},
       [](const Include& include) {
         // The two sides are exempt because their files may include their own folder and the host
         // they run on. What remains is everything else under online/, deeper folders such as
         // online/deep included.
         return include.angled || !UnderAny(include.path, {"online/live", "online/web", "platform/live",
                                                           "platform/web", "platform/posix"});
       }},
      {"the desktop's side of online play knows nothing of the page's",
       {"online/live"},
       {},
       [](const Include& include) {
         // platform/live and platform/posix are not refused here, since the desktop's side works
         // with both.
         return include.angled || !UnderAny(include.path, {"online/web", "platform/web"});
       }},
      {"the page's side of online play knows nothing of the desktop's",
       {"online/web"},
       {},
       [](const Include& include) {
         return include.angled || !UnderAny(include.path, {"online/live", "platform/live", "platform/posix"});
       }},
      {"SDL only in the live host, online play's desktop side, their tests and the benchmarks",
       {""},
       {"platform/live", "online/live", "tests", "bench"},
       [](const Include& include) { return !IsSdl(include); }},
      {"libwebsockets only on online play's desktop side",
       {""},
       {"online/live"},
       [](const Include& include) {
         // True for everything but an angled target that starts with "libwebsockets", so a quoted
         // include passes.
         return !include.angled || include.target.rfind("libwebsockets", 0) != 0;
       }},
      {"Emscripten only in the web host, its program and online play's side of the page",
       {""},
       {"platform/web", "programs/WebMain.cpp", "programs/WebRecording.cpp", "online/web"},
       [](const Include& include) { return !IsEmscripten(include); }},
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

// One include planted in an otherwise empty tree, and the rule it breaks.
struct Breach {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores, as GoogleTest requires.
  const char* name;
  // Where the file is planted, relative to the scratch tree. Nested folders such as shell/deep
  // check that a rule reaches all the way down.
  const char* file;
  // With its quotes or brackets, exactly as it will stand after "#include".
  const char* include;
  // A start that fits several names selects them all, and each of those rules must then report the
  // breach.
  const char* rule;  // the start of the rule's name
};

// Each rule has at least one row here, and a new rule needs one for its failure to be seen. A row
// may break other rules as well; the one it names is the one checked. <SDL.h> in
// platform/host/deep/Keys.cpp, for instance, also breaks the rule on SDL, but the row asks about
// what the hosts share.
const Breach PlantedBreaches[] = {
    {"GameIncludesTheSurface", "match/Court.cpp", "\"platform/Surface.h\"", "the game sees"},
    {"GameHeaderIncludesTheHostConsole", "shell/deep/Menu.h", "\"platform/host/HostConsole.h\"",
     "the game sees"},
    {"GameIncludesTheLiveHost", "match/Rally.cpp", "\"platform/live/LiveConsole.h\"", "the game sees"},
    {"GameIncludesTheOperatingSystemsPart", "match/Rally.cpp", "\"platform/posix/Process.h\"",
     "the game sees"},
    {"GameIncludesAProgram", "shell/MainMenu.cpp", "\"programs/InProcessRun.h\"", "the game sees"},
    {"GameIncludesOnlinePlay", "match/Rally.cpp", "\"online/Session.h\"", "the game sees"},
    {"GameIncludesAnOperatingSystemHeader", "shell/TitleScreen.cpp", "<unistd.h>", "the game sees"},
    {"GameClimbsOutOfItsFolder", "match/Court.cpp", "\"../platform/Surface.h\"", "the game sees"},
    {"MatchIncludesTheMenus", "match/sub/Rally.cpp", "\"shell/MenuState.h\"", "the match knows"},
    {"MatchIncludesTheMenusBeside", "match/Rally.cpp", "\"../shell/MenuState.h\"", "the match knows"},
    {"PlatformIncludesTheGame", "platform/live/deep/Display.cpp", "\"match/Court.h\"", "the platform knows"},
    {"PlatformIncludesAProgram", "platform/Graph.cpp", "\"programs/InProcessRun.h\"", "the platform knows"},
    {"PlatformIncludesTheTools", "platform/web/Page.cpp", "\"tools/runner/Script.h\"", "the platform knows"},
    {"PlatformIncludesOnlinePlay", "platform/host/HostKeys.cpp", "\"online/Session.h\"",
     "the platform knows"},
    {"PlatformUnderTheHostsIncludesAHost", "platform/Console.cpp", "\"platform/host/HostConsole.h\"",
     "the platform under the hosts"},
    {"PlatformUnderTheHostsIncludesTheSystem", "platform/Console.cpp", "<sys/time.h>",
     "the platform under the hosts"},
    {"SharedHostIncludesSdl", "platform/host/deep/Keys.cpp", "<SDL.h>", "what the hosts share"},
    {"SharedHostIncludesEmscripten", "platform/host/Keys.cpp", "<emscripten/html5.h>",
     "what the hosts share"},
    {"SharedHostIncludesPosix", "platform/host/Keys.cpp", "<signal.h>", "what the hosts share"},
    {"SharedHostIncludesAThread", "platform/host/Keys.cpp", "<thread>", "what the hosts share"},
    {"SharedHostIncludesTheLiveHost", "platform/host/Keys.cpp", "\"platform/live/KeyMapping.h\"",
     "what the hosts share"},
    {"SharedHostIncludesTheOperatingSystemsPart", "platform/host/Keys.cpp", "\"platform/posix/Signals.h\"",
     "what the hosts share"},
    {"OperatingSystemsPartIncludesSdl", "platform/posix/Clock.cpp", "<SDL2/SDL.h>",
     "the operating system's part"},
    {"OperatingSystemsPartIncludesTheLiveHost", "platform/posix/Clock.cpp", "\"platform/live/LiveConsole.h\"",
     "the operating system's part"},
    {"LiveHostIncludesTheWebHost", "platform/live/LiveConsole.cpp", "\"platform/web/WebConsole.h\"",
     "the live host knows"},
    {"WebHostIncludesTheLiveHost", "platform/web/WebConsole.cpp", "\"platform/live/KeyMapping.h\"",
     "the web host knows"},
    {"WebHostIncludesTheOperatingSystemsPart", "platform/web/WebConsole.cpp", "\"platform/posix/Process.h\"",
     "the web host knows"},
    {"WebHostIncludesSdl", "platform/web/deep/Canvas.cpp", "<SDL.h>", "SDL only"},
    {"ProgramIncludesSdl", "programs/LiveMain.cpp", "<SDL.h>", "SDL only"},
    {"ToolIncludesSdl", "tools/runner/deep/Run.cpp", "<SDL.h>", "SDL only"},
    {"LiveHostIncludesEmscripten", "platform/live/deep/Display.cpp", "<emscripten.h>", "Emscripten only"},
    {"LiveProgramIncludesEmscripten", "programs/LiveMain.cpp", "<emscripten.h>", "Emscripten only"},
    {"TestIncludesEmscripten", "tests/WebTest.cpp", "<emscripten/html5.h>", "Emscripten only"},
    {"OnlinePlayIncludesEmscripten", "online/Client.cpp", "<emscripten.h>", "Emscripten only"},
    {"OnlinePlayIncludesTheGame", "online/deep/Session.cpp", "\"match/MatchState.h\"", "online play knows"},
    {"OnlinePlayIncludesTheMenus", "online/Session.cpp", "\"shell/MenuState.h\"", "online play knows"},
    {"OnlinePlayIncludesAProgram", "online/Session.cpp", "\"programs/InProcessRun.h\"", "online play knows"},
    {"OnlinePlayIncludesSdl", "online/Session.cpp", "<SDL.h>", "online play knows"},
    {"PagesSideIncludesSdl", "online/web/OnlinePage.cpp", "<SDL.h>", "online play knows"},
    {"DesktopSideIncludesTheGame", "online/live/LiveRoom.cpp", "\"shell/MainProgram.h\"",
     "online play knows"},
    {"GameIncludesOnlinePlaysDesktopSide", "shell/MainMenu.cpp", "\"online/live/RoomLink.h\"",
     "the game sees"},
    {"PlatformIncludesOnlinePlaysDesktopSide", "platform/live/LiveDisplay.cpp", "\"online/live/LiveRoom.h\"",
     "the platform knows"},
    {"SharedPartIncludesTheDesktopSide", "online/Session.cpp", "\"online/live/LiveRoom.h\"",
     "online play's shared part"},
    {"SharedPartIncludesThePagesSide", "online/deep/Session.cpp", "\"online/web/OnlinePage.h\"",
     "online play's shared part"},
    {"SharedPartIncludesTheLiveHost", "online/OnlineConsole.cpp", "\"platform/live/LiveDisplay.h\"",
     "online play's shared part"},
    {"SharedPartIncludesTheOperatingSystemsPart", "online/Session.cpp", "\"platform/posix/MonotonicClock.h\"",
     "online play's shared part"},
    {"DesktopSideIncludesThePagesSide", "online/live/LiveRoom.cpp", "\"online/web/OnlinePage.h\"",
     "the desktop's side"},
    {"DesktopSideIncludesTheWebHost", "online/live/LiveRoom.cpp", "\"platform/web/PageExports.h\"",
     "the desktop's side"},
    {"PagesSideIncludesTheDesktopSide", "online/web/OnlinePage.cpp", "\"online/live/RoomLink.h\"",
     "the page's side"},
    {"PagesSideIncludesTheLiveHost", "online/web/OnlinePage.cpp", "\"platform/live/LiveDisplay.h\"",
     "the page's side"},
    {"PagesSideIncludesTheOperatingSystemsPart", "online/web/OnlinePage.cpp", "\"platform/posix/Process.h\"",
     "the page's side"},
    {"OnlinePlayIncludesLibwebsockets", "online/Session.cpp", "<libwebsockets.h>", "libwebsockets only"},
    {"ProgramIncludesLibwebsockets", "programs/LiveOnline.cpp", "<libwebsockets.h>", "libwebsockets only"},
    {"LiveHostIncludesLibwebsockets", "platform/live/LiveConsole.cpp", "<libwebsockets.h>",
     "libwebsockets only"},
};

class PlantedBreach : public testing::TestWithParam<Breach> {};

TEST_P(PlantedBreach, FailsItsRule) {
  const Breach& breach = GetParam();
  scratch::ScratchDirectory tree("paletki-layering");
  const fs::path file = tree.Path() / breach.file;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "// planted\n#include <cstdint>\n  #  include " << breach.include << "\n";
  const std::vector<Include> includes = IncludesIn(tree.Path());
  bool seen = false;
  for (const Rule& rule : Rules()) {
    // Compares the start of the name; rules that do not match are left unjudged, even if the
    // planted include breaks them too.
    if (rule.name.rfind(breach.rule, 0) != 0) continue;
    const std::vector<std::string> breaches = Breaches(rule, includes);
    // An assertion that stops the test, because the next line reads breaches[0], which does not
    // exist when the rule failed to notice the include.
    ASSERT_EQ(breaches.size(), 1u) << rule.name;
    EXPECT_EQ(breaches[0], std::string(breach.file) + ":3 includes " + breach.include);
    seen = true;
  }
  // If a rule is renamed and its rows are not, the loop skips everything and checks nothing; this
  // makes such a row fail.
  EXPECT_TRUE(seen) << "no rule named " << breach.rule;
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
  // The second text follows a first "#include " written by the loop below, so a row with several
  // includes carries the later directives inside it. In the first row, "shell/../match/Court.h"
  // passes the rule on the menus just because Resolve folds it to match/Court.h.
  const std::vector<std::pair<std::string, std::string>> files{
      {"match/Court.cpp",
       "\"platform/Graph.h\"\n#include \"MatchState.h\"\n#include \"shell/../match/Court.h\""},
      {"shell/MainMenu.cpp", "\"match/Rally.h\"\n#include \"platform/Crt.h\"\n#include <string_view>"},
      {"platform/Graph.cpp", "\"Palette.h\"\n#include \"platform/Surface.h\""},
      {"platform/host/HostConsole.cpp", "\"platform/Console.h\"\n#include <optional>"},
      {"platform/posix/Signals.cpp", "<signal.h>\n#include \"platform/host/Nanoseconds.h\""},
      {"platform/live/LiveConsole.cpp", "<SDL.h>\n#include \"platform/posix/Process.h\""},
      {"platform/web/WebConsole.cpp", "<emscripten.h>\n#include \"platform/host/HostConsole.h\""},
      {"programs/WebMain.cpp", "<emscripten.h>"},
      {"online/Protocol.cpp", "\"online/Protocol.h\"\n#include \"platform/KeyBuffer.h\""},
      {"programs/LiveMain.cpp", "\"platform/live/LiveConsole.h\"\n#include \"shell/MainProgram.h\""},
      {"online/live/LiveRoom.cpp",
       "<SDL.h>\n#include <libwebsockets.h>\n#include \"platform/live/LiveDisplay.h\"\n"
       "#include \"platform/posix/Process.h\"\n#include \"online/Session.h\""},
      {"online/web/OnlinePage.cpp", "<emscripten.h>\n#include \"platform/web/PageExports.h\""},
      {"programs/LiveOnline.cpp", "\"online/live/LiveRoom.h\"\n#include \"shell/MainProgram.h\""},
      {"tests/LiveTest.cpp", "<SDL.h>"},
      {"bench/Probes.cpp", "<SDL.h>"},
  };
  for (const auto& [name, include] : files) {
    const fs::path file = tree.Path() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#include " << include << "\n";
  }
  // Read after all the files are in place, so that every rule is tried on one tree that holds them
  // together.
  const std::vector<Include> includes = IncludesIn(tree.Path());
  for (const Rule& rule : Rules())
    EXPECT_TRUE(Breaches(rule, includes).empty())
        << rule.name << ": " << testing::PrintToString(Breaches(rule, includes));
}

}  // namespace
