/*
 * Tests how the input wave file is found from the motion's WaveFolder and the folder of the case.
 * The fixture makes one folder of each kind with a different file in each, so the path returned
 * shows which folder was used. GoogleTest builds a new fixture for each test, so changes to
 * motion_ do not carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "case/TextFile.h"
#include "case/WaveLocation.h"
#include "tests/case/TestFolder.h"

namespace grova {
namespace {

using testing_support::TestFolder;

class WaveLocation : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.File("waves"));
    std::filesystem::create_directory(folder_.File("case"));
    std::string error;
    ASSERT_TRUE(WriteTextLines(folder_.File("waves/a.acc"), {"1"}, error));
    ASSERT_TRUE(WriteTextLines(folder_.File("case/b.acc"), {"1"}, error));
    // Ends with a slash, as do the wave folders in most tests.
    paths_.CaseFolder = folder_.File("case") + "/";
  }
  TestFolder folder_;
  CasePaths paths_;
  InputMotion motion_;
};

TEST_F(WaveLocation, FoundInTheWaveFolder) {
  motion_.WaveFolder = folder_.File("waves") + "/";
  motion_.LDTTL = "a.acc";
  std::string error;
  EXPECT_EQ(LocateWaveFile(motion_, paths_, &error).value_or(""), folder_.File("waves/a.acc"));
}

TEST_F(WaveLocation, WindowsFolderFallsBackToTheCaseFolder) {
  // This folder does not exist here, so the case folder is searched. The stored WaveFolder must
  // stay as entered.
  motion_.WaveFolder = "C:\\data\\";
  motion_.LDTTL = "b.acc";
  std::string error;
  EXPECT_EQ(LocateWaveFile(motion_, paths_, &error).value_or(""), folder_.File("case/b.acc"));
  EXPECT_EQ(motion_.WaveFolder, "C:\\data\\");
}

TEST_F(WaveLocation, MissingFileIsReportedByName) {
  motion_.WaveFolder = "C:\\data\\";
  motion_.LDTTL = "none.acc";
  std::string error;
  EXPECT_FALSE(LocateWaveFile(motion_, paths_, &error).has_value());
  EXPECT_NE(error.find("none.acc"), std::string::npos) << error;

  // b.acc does exist in the case folder, but an existing wave folder rules out the fallback. The
  // folder is given without its final slash, and the path in the message still has one.
  motion_.WaveFolder = folder_.File("waves");  // existing folder without the file
  motion_.LDTTL = "b.acc";
  EXPECT_FALSE(LocateWaveFile(motion_, paths_, &error).has_value());
  EXPECT_NE(error.find(folder_.File("waves/b.acc")), std::string::npos) << error;
}

TEST_F(WaveLocation, SecondComponentIsLookedForTheSameWay) {
  motion_.WaveFolder = "C:\\data\\";
  motion_.LDTTL = "a.acc";
  motion_.LDTTL2 = "b.acc";
  std::string error;
  EXPECT_EQ(LocateWaveFileNamed(motion_.LDTTL2, motion_, paths_, &error).value_or(""),
            folder_.File("case/b.acc"));
  // LocateWaveFile goes by LDTTL, and a.acc is not in the case folder, so the success above came
  // from the name passed in.
  EXPECT_FALSE(LocateWaveFile(motion_, paths_, &error).has_value());
}

TEST_F(WaveLocation, NoFileNamed) {
  std::string error;
  EXPECT_FALSE(LocateWaveFile(motion_, paths_, &error).has_value());
  EXPECT_EQ(error, "波形ファイルを指定して下さい");
}

}  // namespace
}  // namespace grova
