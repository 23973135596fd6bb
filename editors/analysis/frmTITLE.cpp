/*
 * Edits the analysis title in a single text box. The constructor fills the box from the case and
 * only Accept writes it back, so Cancel leaves the case as it was.
 */
#include "editors/analysis/frmTITLE.h"

#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

frmTITLE::frmTITLE(AnalysisCase& analysisCase, QWidget* parent)
    : SettingWindow(QStringLiteral("TITLE"), TwipsSize(9300, 1455), false, parent),
      case_(analysisCase) {
  setObjectName(QStringLiteral("frmTITLE"));
  MakeLabel(
      this, QStringLiteral("Label1"), QStringLiteral("解析タイトル（半角80文字以内）"), 450, 120);
  // The title box has no key handling of its own.
  txtTITLE = MakeControl<QLineEdit>(this, QStringLiteral("txtTITLE"), 405, 495, 7650, 300);
  // Set before the text is filled in, so a stored title longer than 80 is cut as it is shown.
  txtTITLE->setMaxLength(80);
  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 5490, 1020, 1395, 315);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 7155, 1005, 1365, 315);
  connect(close, &QPushButton::clicked, this, &frmTITLE::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmTITLE::Cancel);
  PlaceAtTopLeft();
  txtTITLE->setText(ToQString(case_.AnalysisTitle));
}

void frmTITLE::Accept() {
  // Stored without a check: an empty box gives an empty title.
  case_.AnalysisTitle = ToUtf8(txtTITLE->text());
  CloseAccepted();
}

void frmTITLE::Cancel() {
  CloseByProgram();
}

}  // namespace grova
