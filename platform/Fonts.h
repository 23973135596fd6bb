// The typefaces the windows and figures name, mapped to the fonts of this machine:
// "ＭＳ ゴシック" -> IPAGothic, "ＭＳ 明朝" -> IPAMincho, "ＭＳ Ｐゴシック" -> IPAPGothic,
// "Arial" -> DejaVu Sans. Any other name is passed on unchanged.
#pragma once

#include <QFont>
#include <QString>

namespace grova {

// The family installed here for a typeface name of the windows.
QString MapFontFamily(const QString& designName);

// A font by design name, size in points (fractions allowed: 9, 9.75, 11.25, 15.75) and weight.
QFont DesignFont(const QString& designName, double pointSize, bool bold = false);

// The two names most windows use, as constants.
QString GothicName();   // "ＭＳ ゴシック"
QString MinchoName();   // "ＭＳ 明朝"
QString PGothicName();  // "ＭＳ Ｐゴシック"

}  // namespace grova
