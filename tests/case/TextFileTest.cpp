/*
 * Tests reading and writing of text files that are CP932 with CRLF on disk and UTF-8 lines in
 * memory. Each test that touches the disk works in its own TestFolder and checks raw bytes through
 * FileBytes, so a wrong conversion cannot hide behind the matching reader. The common rule is that
 * a failure changes nothing: the older file keeps its bytes, the caller's lines stay as they were,
 * and the message says what went wrong.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "case/TextFile.h"
#include "tests/case/TestFolder.h"

namespace grova {
namespace {

using testing_support::FileBytes;
using testing_support::TestFolder;

// Counts the entries directly in the folder. Tests use it to show that a failed write leaves only
// the original file.
int FilesIn(const TestFolder& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++n;
  return n;
}

TEST(TextFile, WritesCp932WithCrLf) {
  TestFolder folder;
  std::string error;
  // The last line gets its CRLF as well, so the empty third line shows up as a bare CRLF. 砂
  // becomes the two bytes 8D BB.
  ASSERT_TRUE(WriteTextLines(folder.File("a.txt"), {"砂", "C:\\data\\", ""}, error)) << error;
  EXPECT_EQ(FileBytes(folder.File("a.txt")), "\x8d\xbb\r\nC:\\data\\\r\n\r\n");
}

struct LineEnds {
  const char* bytes;
  std::vector<std::string> lines;
};

class ReadLinesTest : public testing::TestWithParam<LineEnds> {};

TEST_P(ReadLinesTest, AcceptsCrLfAndLf) {
  TestFolder folder;
  std::string error;
  // Puts the bytes on disk as given, without the conversion and line ends that WriteTextLines
  // would add.
  ASSERT_TRUE(WriteFileAtomically(folder.File("in.txt"), GetParam().bytes, error)) << error;
  TextLines read;
  ASSERT_TRUE(ReadTextLines(folder.File("in.txt"), read, error)) << error;
  EXPECT_EQ(read.lines, GetParam().lines);
}

// A line end closes a line and does not open another, so "a\nb\n" has two lines and an empty file
// has none. A last line without a line end still counts, and both kinds of line end may be mixed
// in one file.
INSTANTIATE_TEST_SUITE_P(Table,
                         ReadLinesTest,
                         testing::Values(LineEnds{"a\r\nb\r\n", {"a", "b"}},
                                         LineEnds{"a\nb\n", {"a", "b"}},
                                         LineEnds{"a\r\nb", {"a", "b"}},
                                         LineEnds{"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
                                         LineEnds{"", {}},
                                         LineEnds{"\x8d\xbb \x5c\r\n", {"砂 \\"}}));

TEST(TextFile, CharacterOutsideCp932IsReportedAndOlderFileSurvives) {
  TestFolder folder;
  const std::string path = folder.File("case.dat");
  std::string error;
  ASSERT_TRUE(WriteTextLines(path, {"old"}, error));
  // The Korean character has no CP932 code. It stands on the third line, and the message must give
  // that line (3行目), the character and the path.
  EXPECT_FALSE(WriteTextLines(path, {"ok", "ok", "地盤 한"}, error));
  EXPECT_NE(error.find("3行目"), std::string::npos) << error;
  EXPECT_NE(error.find("한"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(FileBytes(path), "old\r\n");
  EXPECT_EQ(FilesIn(folder), 1);  // no temporary file left behind
}

TEST(TextFile, BytesThatAreNotCp932AreReportedWithTheirLine) {
  TestFolder folder;
  std::string error;
  // 81 is the first byte of a two-byte character, and the carriage return after it cannot be the
  // second.
  ASSERT_TRUE(WriteFileAtomically(folder.File("bad.txt"), "a\r\nb\x81\r\n", error));
  TextLines read;
  // Filled beforehand to show that a failed read leaves the caller's lines alone.
  read.lines = {"kept"};
  EXPECT_FALSE(ReadTextLines(folder.File("bad.txt"), read, error));
  EXPECT_NE(error.find("2行目"), std::string::npos) << error;
  EXPECT_EQ(read.lines, std::vector<std::string>{"kept"});
}

TEST(TextFile, MissingFileIsReported) {
  TestFolder folder;
  TextLines read;
  std::string error;
  EXPECT_FALSE(ReadTextLines(folder.File("none.dat"), read, error));
  EXPECT_EQ(error, "「" + folder.File("none.dat") + "」を読み込めませんでした");
}

TEST(TextFile, WriteIntoMissingFolderFails) {
  TestFolder folder;
  std::string error;
  // Missing folders are not created on the way; the write fails instead.
  EXPECT_FALSE(WriteTextLines(folder.File("no/such/file.dat"), {"x"}, error));
  EXPECT_NE(error.find("書き込めませんでした"), std::string::npos) << error;
}

TEST(TextFile, ReplacedFileKeepsItsPermissions) {
  TestFolder folder;
  const std::string path = folder.File("keep.dat");
  std::string error;
  ASSERT_TRUE(WriteTextLines(path, {"1"}, error));
  // Set after the first write, so the second write has to carry the mode over to the replaced
  // file.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteTextLines(path, {"2"}, error));
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FileBytes(path), "2\r\n");
}

// Under a file-size limit the write fails with its reason instead of the program being ended
// by SIGXFSZ; the older file keeps its bytes and no temporary file is left. The write runs in
// a child process, which alone carries the limit.
TEST(TextFile, FileSizeLimitFailsTheWriteWithItsReason) {
  TestFolder folder;
  const std::string path = folder.File("case.dat");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "older", error)) << error;
  // Carries the failure message from the child to the parent, since the two share no memory after
  // the fork.
  int message[2];
  ASSERT_EQ(::pipe(message), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(message[0]);
    // 1000 bytes as both soft and hard limit, against a write of 5000.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string failure;
    // The exit code is 0 when the write fails, as it should. The child leaves through _exit, so it
    // runs no destructors and does not remove the folder the parent still needs.
    const bool written = WriteFileAtomically(path, std::string(5000, 'x'), failure);
    [[maybe_unused]] ssize_t n = ::write(message[1], failure.data(), failure.size());
    ::_exit(written ? 1 : 0);
  }
  ::close(message[1]);
  std::string failure;
  char chunk[512];
  // read returns 0 only when every write end is closed. That is why the parent closes its own
  // first; the child's closes when it exits.
  for (ssize_t n; (n = ::read(message[0], chunk, sizeof chunk)) > 0;) failure.append(chunk, n);
  ::close(message[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by SIGXFSZ would be caught here, before its exit code is looked at.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write succeeded beyond the limit";
  EXPECT_EQ(failure,
            "「" + path + "」に書き込めませんでした（ファイルの大きさの上限を超えました）");
  EXPECT_EQ(FileBytes(path), "older");
  EXPECT_EQ(FilesIn(folder), 1);
}

TEST(TextFile, EveryWriteFailureHasAReason) {
  EXPECT_EQ(WriteFailureReason(ENOSPC), "（ディスクの空き容量が足りません）");
  EXPECT_EQ(WriteFailureReason(EFBIG), "（ファイルの大きさの上限を超えました）");
  EXPECT_EQ(WriteFailureReason(EROFS), "（書き込みが許可されていません）");
  // An error without its own sentence is reported by number. The number differs between systems,
  // so it is taken from ENXIO.
  EXPECT_EQ(WriteFailureReason(ENXIO), "（システムのエラー番号 " + std::to_string(ENXIO) + "）");
}

TEST(TextFile, ConversionNamesTheBadCharacter) {
  std::string bad;
  EXPECT_FALSE(Utf8ToCp932("ab€", &bad).has_value());
  EXPECT_EQ(bad, "€");
  // The half-width ｱ takes one byte and ① two. A failed conversion gives "" here and so fails the
  // comparison.
  EXPECT_EQ(Utf8ToCp932("ｱ①").value_or(""), "\xb1\x87\x40");
  EXPECT_EQ(Cp932ToUtf8("\xb1\x87\x40").value_or(""), "ｱ①");
}

}  // namespace
}  // namespace grova
