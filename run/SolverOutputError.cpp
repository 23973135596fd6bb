/*
 * Puts together the error texts for solver output files, each naming the file by the part of its
 * path after the last slash.
 */
#include "run/SolverOutputError.h"

namespace grova {

std::string FileNameOf(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  // Without a slash the whole path is the name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string MissingOutputMessage(std::string_view path) {
  return "解析結果ファイル「" + FileNameOf(path) + "」がありません";
}

std::string TruncatedOutputMessage(std::string_view path) {
  return "解析結果ファイル「" + FileNameOf(path) + "」が途中で終わっています";
}

std::string UnreadableOutputMessage(std::string_view path, int line, std::string_view detail) {
  return "解析結果ファイル「" + FileNameOf(path) + "」の" + std::to_string(line) +
         "行目が読み取れません：" + std::string(detail);
}

}  // namespace grova
