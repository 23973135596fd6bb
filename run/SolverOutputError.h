// The messages of a solver output that is missing or cannot be read, in one place.
#pragma once

#include <string>
#include <string_view>

namespace grova {

// The file's name (without its folder) as the messages show it.
std::string FileNameOf(std::string_view path);

// "解析結果ファイル「name」がありません"
std::string MissingOutputMessage(std::string_view path);
// "解析結果ファイル「name」が途中で終わっています"
std::string TruncatedOutputMessage(std::string_view path);
// "解析結果ファイル「name」のN行目が読み取れません：detail"
std::string UnreadableOutputMessage(std::string_view path, int line, std::string_view detail);

}  // namespace grova
