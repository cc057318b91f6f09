// What a host writes beside a game, read back: the pictures' hashes (`--record-frames`), the
// pictures themselves (`--record-pictures`), and a file written line by line that a full
// disk stops without stopping the game. And the runner's check of a recording against the
// pictures a host showed: the same, or where it first differs, with both pictures kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "ScratchDirectory.h"
#include "ScriptedHost.h"
#include "platform/FrameHash.h"
#include "platform/Surface.h"
#include "platform/posix/LineFile.h"
#include "platform/recording/PictureLog.h"
#include "platform/recording/ScriptRecorder.h"
#include "platform/recording/ShownPictures.h"
#include "programs/InProcessRun.h"
#include "tools/runner/CommandLine.h"
#include "tools/runner/PngSnapshot.h"

namespace {

namespace fs = std::filesystem;
using platform::recording::ShownPicture;
using scripted_host::Ms;

// Reads the file in binary mode, so the bytes compared are the ones on the disk. A file that
// cannot be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps a copy of the pixels at each Add beside the growing log, then asks the finished log for
// each picture by its index. The log is one string of what the Add calls returned, joined in
// order, so each picture must be found among the others.
TEST(PictureLog, GivesBackEveryPictureAddedToIt) {
  platform::FrameBuffer screen;
  platform::recording::PictureLogWriter writer;
  std::string log;
  std::vector<platform::FrameBuffer::Pixels> pictures;
  log += writer.Add(screen);  // all black: nothing changed from the start
  pictures.push_back(screen.Data());
  screen.FillRow(10, 5, 600, 9);
  screen.Plot(639, 479, 15);
  log += writer.Add(screen);
  pictures.push_back(screen.Data());
  screen.Fill(4);
  log += writer.Add(screen);
  pictures.push_back(screen.Data());
  log += writer.Add(screen);  // the same again
  pictures.push_back(screen.Data());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto picture = platform::recording::PictureFromLog(log, i);
    ASSERT_TRUE(picture) << i;
    EXPECT_TRUE(*picture == pictures[i]) << i;
  }
  // Four pictures have the indexes 0 to 3, so index 4 gives nothing.
  EXPECT_FALSE(platform::recording::PictureFromLog(log, pictures.size()));
  // Without its last byte the log no longer holds picture 3 whole, and a cut picture must not be
  // given back.
  EXPECT_FALSE(platform::recording::PictureFromLog(log.substr(0, log.size() - 1), 3));
  // The log's first 19 bytes give way to another opening line; then even picture 0, whose own data
  // is untouched, must be refused.
  EXPECT_FALSE(platform::recording::PictureFromLog("paletki frames 1\n" + log.substr(19), 0));
}

TEST(ShownPictures, LinesReadBack) {
  // The order the reader accepts: at one game time the version rises (0 1, then 0 7), and at a
  // later time it may stay the same (120 7). The hashes include both extremes, no bit set and
  // every bit set.
  const std::vector<ShownPicture> pictures = {
      {0, 1, 0}, {0, 7, 0xffffffffffffffffull}, {120, 7, 0x0123456789abcdefull}};
  std::string text;
  for (const ShownPicture& picture : pictures)
    text += platform::recording::ShownPictureLine(picture);
  // The hash is written as 16 lower-case digits with its leading zero kept.
  EXPECT_EQ(platform::recording::ShownPictureLine(pictures[2]), "frame 120 7 0123456789abcdef\n");
  const auto read = platform::recording::ReadShownPictures(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<ShownPicture>>(read));
  EXPECT_EQ(std::get<std::vector<ShownPicture>>(read), pictures);
}

// One text the reader must refuse, with the line it must blame, counted from 1, and the whole
// message. The name becomes part of the test's name, so it has to be unique and made of letters
// and digits.
struct BadPicturesCase {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

class ShownPicturesErrors : public testing::TestWithParam<BadPicturesCase> {};

TEST_P(ShownPicturesErrors, NameTheLine) {
  const auto read = platform::recording::ReadShownPictures(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<platform::recording::ShownPicturesProblem>(read));
  const auto& problem = std::get<platform::recording::ShownPicturesProblem>(read);
  EXPECT_EQ(problem.line, GetParam().line);
  EXPECT_EQ(problem.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShownPicturesErrors,
    testing::Values(
        BadPicturesCase{"AScript", "format 1\n", 1,
                        "not a picture's line: want 'frame GAMETIME VERSION HASH', got 'format 1'"},
        BadPicturesCase{"ShortHash", "frame 1 2 abc\n", 1,
                        "not a picture's line: want 'frame GAMETIME VERSION HASH', got 'frame 1 2 abc'"},
        BadPicturesCase{
            "CapitalHash", "frame 1 2 0123456789ABCDEF\n", 1,
            "not a picture's line: want 'frame GAMETIME VERSION HASH', got 'frame 1 2 0123456789ABCDEF'"},
        BadPicturesCase{
            "Surplus", "frame 1 2 0123456789abcdef x\n", 1,
            "not a picture's line: want 'frame GAMETIME VERSION HASH', got 'frame 1 2 0123456789abcdef x'"},
        BadPicturesCase{"Backwards", "frame 5 9 0123456789abcdef\nframe 5 8 0123456789abcdef\n", 2,
                        "a picture before the one above it"},
        BadPicturesCase{"Binary", "frame 1 2 0123456789abcde\x01\n", 1,
                        "not a picture's line: want 'frame GAMETIME VERSION HASH', got 'frame 1 2 "
                        "0123456789abcde\\x01'"}),
    [](const testing::TestParamInfo<BadPicturesCase>& param) { return std::string(param.param.name); });

TEST(LineFile, WritesWholePiecesAndStopsAtTheFirstFailure) {
  scratch::ScratchDirectory directory("paletki-linefile");
  std::string problem;
  const auto file = platform::posix::LineFile::Create((directory.Path() / "a.script").string(), problem);
  ASSERT_TRUE(file) << problem;
  // Write returns nothing when it succeeds and the system's words for the error when it fails,
  // hence the EXPECT_FALSE on success.
  EXPECT_FALSE(file->Write("format 1\n"));
  EXPECT_FALSE(file->Write("key 10 13\n"));
  // Read while the LineFile is still open: each piece must have reached the file by the time Write
  // returns.
  EXPECT_EQ(Bytes(directory.Path() / "a.script"), "format 1\nkey 10 13\n");

  // On Linux /dev/full opens like any file and fails each write for want of space, so Create
  // succeeds and the trouble first shows in Write.
  const auto full = platform::posix::LineFile::Create("/dev/full", problem);
  ASSERT_TRUE(full) << problem;
  EXPECT_EQ(full->Write("format 1\n"), "No space left on device");
  // Failed() has to be asked, since the next Write returns nothing, just as a successful one does.
  EXPECT_TRUE(full->Failed());
  EXPECT_FALSE(full->Write("key 10 13\n"));  // told once

  // The directory "no" does not exist, and Create does not make it; it returns null and puts the
  // reason into problem.
  EXPECT_FALSE(
      platform::posix::LineFile::Create((directory.Path() / "no" / "such.script").string(), problem));
  EXPECT_EQ(problem, "No such file or directory");
}

// A short game on the shared host console, its recording and its pictures as the live host
// writes them.
struct RecordedGame {
  std::string script;
  // One line is added here for each entry added to pictures, in the same call, so line i and
  // picture i are of the same screen.
  std::string frames;
  std::string pictures;
};

// Sets the observers and schedules the keys first, then runs the game once; the taps take effect
// at their times within that run.
RecordedGame PlayAndRecord() {
  platform::Surface surface;
  scripted_host::ScriptedHost host(surface.Frame(), 5000 * Ms, 10 * 3600 * 1000 + 123);
  host.runningCost = 200'000;
  // Declared before the recorder, whose callback appends to it by reference.
  RecordedGame game;
  platform::recording::ScriptRecorder recorder(host.ClockAtStart(),
                                               [&game](std::string_view lines) { game.script += lines; });
  host.SetTimelineObserver(&recorder);
  platform::recording::PictureLogWriter log;
  host.SetPictureObserver([&](std::uint64_t gameTime, const platform::FrameBuffer& screen) {
    game.frames +=
        platform::recording::ShownPictureLine({gameTime, screen.Version(), platform::HashFrame(screen)});
    game.pictures += log.Add(screen);
  });
  host.Tap(300 * Ms, SDL_SCANCODE_SPACE, SDLK_SPACE, " ");
  host.Tap(500 * Ms, SDL_SCANCODE_DOWN);
  host.Tap(700 * Ms, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "2 Graczy": the star field
  for (int i = 0; i < 20; ++i)
    host.Tap(1500 * Ms, SDL_SCANCODE_X, SDLK_x, "x");
  host.Tap(3500 * Ms, SDL_SCANCODE_RETURN, SDLK_RETURN);  // the serve
  host.Tap(3800 * Ms, SDL_SCANCODE_UP);
  host.Tap(4200 * Ms, SDL_SCANCODE_S, SDLK_s, "s");
  const auto end = programs::RunInProcess(host, surface);
  // The run must stop at the host's time limit, not because the game ended.
  EXPECT_EQ(end.cause, programs::RunEnd::Cause::EndReached);
  // Takes the game time the run has reached, so it comes after the run, and before game is
  // returned, since the recorder writes into it.
  recorder.End(host.GameTime());
  return game;
}

// Writes the recordings into a scratch directory and calls the runner's command line within the
// test's own process, its output and errors caught in strings.
class RunnerChecksPictures : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path file = directory.Path() / name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is handed on.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

  // Empties both streams first, so that out and err hold the words of the latest run alone.
  int Run(const std::vector<std::string>& arguments) {
    out.str("");
    err.str("");
    return runner::RunCommandLine(arguments, out, err);
  }

  scratch::ScratchDirectory directory{"paletki-runner-frames"};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(RunnerChecksPictures, AReplayPrintsTheHostsHashes) {
  const RecordedGame game = PlayAndRecord();
  const std::string script = Write("game.script", game.script);
  const std::string frames = Write("game.frames", game.frames);
  EXPECT_EQ(Run({"--frames", frames, script}), 0) << err.str();
  EXPECT_EQ(out.str(), game.frames);
  EXPECT_EQ(err.str(), "");
}

TEST_F(RunnerChecksPictures, AnEditedRecordingSaysWhereItDiffersAndKeepsBothPictures) {
  const RecordedGame game = PlayAndRecord();
  // The serve's Enter made an x: no ball comes.
  std::string edited = game.script;
  // Enter is key code 13, and the last line ending in it is the serve, as the earlier Enter chose
  // the menu entry. The space in the pattern keeps a code such as 113 from matching. The four
  // characters become " 120\n", the code of x.
  const std::size_t serve = edited.rfind(" 13\n");
  ASSERT_NE(serve, std::string::npos) << edited;
  edited.replace(serve, 4, " 120\n");
  const std::string script = Write("edited.script", edited);
  const std::string frames = Write("game.frames", game.frames);
  const std::string pictures = Write("game.pictures", game.pictures);
  EXPECT_EQ(
      Run({"--frames", frames, "--pictures", pictures, "--differences", directory.Path().string(), script}),
      runner::ReplayDiffersExitCode);
  const std::string message = err.str();
  EXPECT_NE(message.find(script + ": the replay differs from picture "), std::string::npos) << message;
  // Skips the 8 characters of "picture " and reads up to the next space: "picture 12 " would give
  // "12", the number in the names of both PNG files.
  const std::size_t number = message.find("picture ") + 8;
  const std::string index = message.substr(number, message.find(' ', number) - number);
  const auto replay = runner::ReadPngPicture(directory.Path() / ("picture-" + index + "-replay.png"));
  const auto shown = runner::ReadPngPicture(directory.Path() / ("picture-" + index + "-shown.png"));
  ASSERT_TRUE(replay && shown) << message << index;
  // They differ: the ball is only in one of them.
  std::size_t differing = 0;
  // Compares pixels at the same position; one differing colour channel is enough to count the
  // pixel.
  for (std::size_t i = 0; i < replay->pixels.size(); ++i) {
    const auto& a = replay->pixels[i];
    const auto& b = shown->pixels[i];
    if (a.red != b.red || a.green != b.green || a.blue != b.blue) ++differing;
  }
  EXPECT_GT(differing, 0u);
  EXPECT_NE(message.find("the host's picture: "), std::string::npos) << message;
}

// A page paints the screen at its own animation frames, so the last picture it shows may be
// the screen as the game ended: here Ctrl-Break in the title screen's wait, painted after.
TEST_F(RunnerChecksPictures, APictureShownAfterTheGameEndedIsTheReplaysEnd) {
  platform::Surface surface;
  scripted_host::ScriptedHost host(surface.Frame(), 5000 * Ms);
  RecordedGame game;
  platform::recording::ScriptRecorder recorder(host.ClockAtStart(),
                                               [&game](std::string_view lines) { game.script += lines; });
  host.SetTimelineObserver(&recorder);
  host.SetPictureObserver([&](std::uint64_t gameTime, const platform::FrameBuffer& screen) {
    game.frames +=
        platform::recording::ShownPictureLine({gameTime, screen.Version(), platform::HashFrame(screen)});
  });
  // Only scheduled here; the break arrives during the run below. The recorder's End is not called
  // in this test: the recorded break ends the replay as it ended the game.
  host.At(1000 * Ms, [&host] { host.TakeBreak(); });
  EXPECT_EQ(programs::RunInProcess(host, surface).cause, programs::RunEnd::Cause::ProgramEnded);
  // Called by hand once the run has returned, so the observer adds the screen as the game left it.
  // It must come before frames is checked and written out.
  host.PictureShown();
  ASSERT_NE(game.frames.find("frame 1000 "), std::string::npos) << game.frames;
  const std::string script = Write("game.script", game.script);
  const std::string frames = Write("game.frames", game.frames);
  // The pictures agree, so the runner passes on the game's own exit code, 255 after Ctrl-Break,
  // instead of 0.
  EXPECT_EQ(Run({"--frames", frames, script}), 255) << err.str();
  EXPECT_EQ(out.str(), "^C\n" + game.frames);  // the game's own words, then the hashes
  EXPECT_EQ(err.str(), "");
}

TEST_F(RunnerChecksPictures, AFramesFileThatIsNoneIsRefused) {
  const RecordedGame game = PlayAndRecord();
  const std::string script = Write("game.script", game.script);
  // The script stands in for the frames file. Its first line, "format 1", is not a picture's line,
  // so the runner stops with code 2 and prints no hashes.
  EXPECT_EQ(Run({"--frames", script, script}), 2);
  EXPECT_EQ(err.str(),
            script + ":1: not a picture's line: want 'frame GAMETIME VERSION HASH', got 'format 1'\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
