// The executable's command line: a bad value stops before anything runs, with exit code 2 and a
// line naming the option and what is wrong; a scene that cannot be loaded ends the run with
// exit code 1 and a line naming it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sl::test {
namespace {

// Runs the real executable through a shell and compares its exit code and printed text with what
// each option or scene should give. Scopeline() starts it and returns an Outcome; the CommandLine
// fixture gives each test its own folder, which Data() turns into an option so that no run touches
// the player's saved data. The tests cover refused values, accepted values and scenes that fail to
// load.
struct Outcome {
  int code = -1;
  std::string out;  // standard output and error
};

// The arguments are pasted in unquoted and the shell splits them at spaces, so one string can hold
// several options but no path with a space. A run cut off by timeout gives 124, which matches no
// expected code.
Outcome Scopeline(const std::string& args) {
  // A run that should stop at once but does not is ended after a minute.
  std::string cmd = "timeout 60 " + std::string(SCOPELINE_EXE) + " --headless " + args + " 2>&1";
  Outcome r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // Called once the pipe is read to its end, so the program can write all its output before its
  // status is collected. The code stays -1 when there was no normal exit.
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    dir = std::filesystem::temp_directory_path() /
          ("scopeline-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left; an old prefs.db would fail the "nothing
    // runs" check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~CommandLine() override { std::filesystem::remove_all(dir); }
  std::string Data() const { return "--data-dir " + (dir / "data").string(); }
  std::filesystem::path dir;
};

TEST_F(CommandLine, ABadValueNamesTheOptionAndExitsWithTwo) {
  struct Case {
    const char* args;
    const char* says;
  };
  // The texts are matched as parts of the output, so some stop before the upper limit.
  // 18446744073709551616 is 2^64, one more than 64 bits hold. List items count from 1 and a
  // trailing comma makes an empty last one: "1,2," fails at item 3.
  const std::vector<Case> cases = {
      {"--max-seconds nan", "--max-seconds: \"nan\" is not a number"},
      {"--frame-time nan", "--frame-time: \"nan\" is not a number"},
      {"--frame-time 0", "--frame-time: 0 is outside 0.0001 to 1"},
      {"--bot-skill nan", "--bot-skill: \"nan\" is not a number"},
      {"--bot-skill 1.5", "--bot-skill: 1.5 is outside 0 to 1"},
      {"--mission-timeout nan", "--mission-timeout: \"nan\" is not a number"},
      {"--mission-timeout 0", "--mission-timeout: 0 is outside above 0 to"},
      {"--max-seconds inf", "--max-seconds: \"inf\" is not a number"},
      {"--max-seconds 1e999", "--max-seconds: 1e999 is outside 0 to"},
      {"--at -1", "--at: -1 is outside 0 to"},
      {"--seed 18446744073709551616", "--seed: 18446744073709551616 does not fit 64 bits"},
      {"--seed -1", "--seed: \"-1\" is not a whole number of 0 or more"},
      {"--seed 0x1F", "--seed: \"0x1F\" is not a whole number"},
      {"--mission-cycle 1,,2", "--mission-cycle: item 2 of \"1,,2\" is empty"},
      {"--mission-cycle 1,2,", "--mission-cycle: item 3 of \"1,2,\" is empty"},
      {"--mission-cycle 1,9", "--mission-cycle: item 2: 9 is outside 1 to 8"},
      {"--mission 9", "--mission: 9 is outside 1 to 8"},
      {"--missions -3", "--missions: -3 is outside 0 to"},
      {"--missions 2.5", "--missions: \"2.5\" is not a whole number"},
      {"--max-frames 99999999999999999999", "--max-frames: 99999999999999999999 is outside 0 to"},
      {"--width 1e3", "--width: \"1e3\" is not a whole number"},
      {"--height 20", "--height: 20 is outside 64 to 8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = Scopeline(Data() + " " + c.args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.db")) << "nothing runs";
  }
}

TEST_F(CommandLine, GoodValuesRun) {
  // The seed is 2^64 - 1, the largest that fits, and "010" shows that a leading zero is accepted.
  Outcome r = Scopeline(Data() + " --max-frames 3 --seed 18446744073709551615 --frame-time 0.02 --bot-skill 0.5 "
                             "--mission-timeout 30 --mission-cycle 1,2,5 --missions 010 --summary");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"frames\":3"), std::string::npos) << r.out;
}

TEST_F(CommandLine, ASceneThatCannotBeLoadedEndsTheRunWithOne) {
  // A content folder whose Game scene is cut short.
  const std::filesystem::path content = dir / "content";
  // A copy, because the scene is cut below and the real content must stay whole.
  std::filesystem::copy(SCOPELINE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::string game;
  {
    std::ifstream in(content / "scenes" / "Game.json");
    game.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The reading stream is closed by its block before the file is emptied, and the temporary writer
  // closes at the end of the statement, so the half scene is on disk before the program starts.
  std::ofstream(content / "scenes" / "Game.json", std::ios::trunc) << game.substr(0, game.size() / 2);

  struct Case {
    // Owns its text, unlike the literals in the first test, as the second case is put together
    // from the folder's path.
    std::string args;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"--scene NoSuchScene", {"NoSuchScene.json: not found", "the scene \"NoSuchScene\" could not be loaded"}},
      {"--content " + content.string() + " --scene Game",
       {(content / "scenes" / "Game.json").string() + ": malformed JSON", "the scene \"Game\" could not be loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The time limit ends a run that carries on in spite of the missing scene.
    Outcome r = Scopeline(Data() + " --max-seconds 30 " + c.args);
    EXPECT_EQ(r.code, 1) << r.out;
    for (const auto& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
  }
}

}  // namespace
}  // namespace sl::test
