// Which parts of the source may include which: the platform layer knows nothing of the game
// or the programs, what the hosts share uses no host library and no operating system, SDL
// appears only in the live host and Emscripten only in the web host and its program; online
// play is known to neither the game nor the platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;  // relative to the source tree
  int line;
  std::string target;  // what is included, with its quotes or angle brackets
};

// Every #include in the C++ files under `folder`, and in its subfolders when recursive.
std::vector<Include> IncludesIn(const std::string& folder, bool recursive) {
  const fs::path root(PALETKI_SOURCE_DIR);
  std::vector<fs::path> files;
  auto take = [&](const fs::directory_entry& entry) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  };
  if (recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      take(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(root / folder))
      take(entry);
  }
  std::vector<Include> includes;
  for (const fs::path& path : files) {
    std::ifstream in(path);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      const auto start = text.find_first_not_of(" \t");
      if (start == std::string::npos || text.compare(start, 8, "#include") != 0) continue;
      const auto target = text.find_first_of("<\"", start + 8);
      if (target == std::string::npos) continue;
      includes.push_back({fs::relative(path, root).string(), line, text.substr(target)});
    }
  }
  return includes;
}

bool StartsWithAny(const std::string& target, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (target.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

void ExpectNoneOf(const std::vector<Include>& includes, const std::vector<std::string>& forbidden) {
  ASSERT_FALSE(includes.empty());
  for (const Include& include : includes) {
    EXPECT_FALSE(StartsWithAny(include.target, forbidden))
        << include.file << ":" << include.line << " includes " << include.target;
  }
}

TEST(Layering, ThePlatformKnowsNothingOfTheGameOrThePrograms) {
  ExpectNoneOf(IncludesIn("platform", true), {"\"shell/", "\"match/", "\"programs/", "\"tools/"});
}

TEST(Layering, WhatTheHostsShareUsesNoHostLibraryNorTheOperatingSystem) {
  ExpectNoneOf(IncludesIn("platform/host", true),
               {"<SDL", "<emscripten", "<unistd.h", "<sys/", "<time.h", "<signal.h", "<pthread.h", "<poll.h",
                "<spawn.h", "<thread", "\"platform/live/"});
}

TEST(Layering, OnlyTheLiveHostIncludesSdl) {
  for (const std::string folder : {"platform", "shell", "match"})
    ExpectNoneOf(IncludesIn(folder, false), {"<SDL"});
  ExpectNoneOf(IncludesIn("programs", true), {"<SDL"});
}

TEST(Layering, OnlyTheWebHostIncludesEmscripten) {
  for (const std::string folder : {"platform", "shell", "match"})
    ExpectNoneOf(IncludesIn(folder, false), {"<emscripten"});
  for (const std::string folder : {"platform/host", "platform/live", "tools"})
    ExpectNoneOf(IncludesIn(folder, true), {"<emscripten"});
  std::vector<Include> programs;
  for (const Include& include : IncludesIn("programs", true)) {
    if (include.file != "programs/WebMain.cpp") programs.push_back(include);
  }
  ExpectNoneOf(programs, {"<emscripten"});
}

TEST(Layering, TheMatchKnowsNothingOfTheMenus) {
  ExpectNoneOf(IncludesIn("match", true), {"\"shell/"});
}

TEST(Layering, TheOperatingSystemsPartKnowsNoHost) {
  ExpectNoneOf(IncludesIn("platform/posix", true),
               {"<SDL", "<emscripten", "\"platform/live/", "\"platform/web/"});
}

TEST(Layering, OnlinePlayIsAPartOfItsOwnThatTheGameAndThePlatformDoNotKnow) {
  ExpectNoneOf(IncludesIn("platform", true), {"\"online/"});
  for (const std::string folder : {"shell", "match"})
    ExpectNoneOf(IncludesIn(folder, true), {"\"online/"});
  ExpectNoneOf(IncludesIn("online", true), {"\"shell/", "\"match/", "\"programs/", "<SDL"});
}

TEST(Layering, TheHostsKnowNothingOfEachOther) {
  ExpectNoneOf(IncludesIn("platform/web", true), {"\"platform/live/"});
  ExpectNoneOf(IncludesIn("platform/live", true), {"\"platform/web/"});
}

}  // namespace
