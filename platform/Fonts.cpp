#include "platform/Fonts.h"

namespace grova {

QString GothicName() {
  return QStringLiteral("ＭＳ ゴシック");
}
QString MinchoName() {
  return QStringLiteral("ＭＳ 明朝");
}
QString PGothicName() {
  return QStringLiteral("ＭＳ Ｐゴシック");
}

QString MapFontFamily(const QString& designName) {
  if (designName == GothicName()) return QStringLiteral("IPAGothic");
  if (designName == MinchoName()) return QStringLiteral("IPAMincho");
  if (designName == PGothicName()) return QStringLiteral("IPAPGothic");
  if (designName == QStringLiteral("Arial")) return QStringLiteral("DejaVu Sans");
  return designName;
}

QFont DesignFont(const QString& designName, double pointSize, bool bold) {
  QFont font(MapFontFamily(designName));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  // The figures and captions were laid out for fixed glyph widths: no synthetic hinting shifts.
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace grova
