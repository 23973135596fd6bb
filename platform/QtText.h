// Text crossing between the core (UTF-8 std::string) and Qt (QString), and the small text
// helpers the windows share.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace grova {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// NoSpc: the text with every half-width blank removed ("Version 2. 00" -> "Version2.00").
QString NoSpc(const QString& text);
std::string NoSpc(std::string_view text);

}  // namespace grova
