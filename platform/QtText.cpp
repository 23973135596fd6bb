/*
 * Strips U+0020 blanks from QString and UTF-8 text, leaving tabs and full-width blanks in place.
 */
#include "platform/QtText.h"

namespace grova {

QString NoSpc(const QString& text) {
  QString result = text;
  result.remove(QLatin1Char(' '));
  return result;
}

std::string NoSpc(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or above, so none is taken for a blank.
    if (c != ' ') result.push_back(c);
  }
  return result;
}

}  // namespace grova
