/*
 * Shows a fixed-size splash window whose labels come from a table of designs, and which stays open
 * until the program itself unloads it. The constructor makes the frame, places the labels inside
 * it, swaps the version label's placeholder for the text built from the version constants, then
 * centres the window. Unload and closeEvent share one flag: Unload sets it, and closeEvent refuses
 * to close while it is unset.
 */
#include "app/frmSplash.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>

#include "case/NumberText.h"
#include "platform/Fonts.h"
#include "platform/FormWindow.h"
#include "platform/PlacedControls.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

namespace {

struct SplashLabel {
  const char* name;
  const char* caption;  // UTF-8
  Qt::Alignment alignment;
  const char* font;  // design name, UTF-8
  double points;
  int left, top, width, height;
};

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("GROVA-Zude"));
  setFixedSize(ClientSizeFromOuterTwips(6540, 3735));

  auto* frame = MakeControl<QGroupBox>(this, QStringLiteral("fraMainFrame"), 180, 90, 6180, 3405);

  versionText_ = ToQString(VersionText(kVersionMajor, kVersionMinor, kVersionRevision));
  const SplashLabel labels[] = {
      {"lblProductName(0)",
       "１次元地盤地震応答解析プログラム",
       Qt::AlignHCenter,
       "ＭＳ Ｐゴシック",
       15.75,
       465,
       420,
       5010,
       315},
      {"lblProductName(1)",
       "GROVA-Zude",
       Qt::AlignHCenter,
       "ＭＳ Ｐゴシック",
       36,
       1065,
       900,
       3870,
       720},
      {"lblProductName(2)", "", Qt::AlignHCenter, "ＭＳ ゴシック", 27.75, 2880, 750, 300, 555},
      {"lblPlatform",
       "Window - 7 / 8.1 / 10",
       Qt::AlignHCenter,
       "Arial",
       14.25,
       1575,
       1950,
       2700,
       330},
      {"lblVersion", "Version", Qt::AlignRight, "Arial", 12, 2460, 2400, 3345, 285},
  };
  for (const SplashLabel& design : labels) {
    auto* label = MakeControl<QLabel>(
        frame, design.name, design.caption, design.left, design.top, design.width, design.height);
    // setAlignment replaces both axes at once, so the vertical flag is added to the row's
    // horizontal one.
    label->setAlignment(design.alignment | Qt::AlignTop);
    label->setFont(DesignFont(QString::fromUtf8(design.font), design.points, true));
  }
  // The lookup goes by object name and the result is used unchecked, so the table must keep a row
  // named lblVersion.
  auto* version = frame->findChild<QLabel*>(QStringLiteral("lblVersion"));
  version->setText(versionText_);
  // The labels size themselves to their text, keeping their left edge.
  for (QLabel* label : frame->findChildren<QLabel*>()) label->adjustSize();
  CenterForm(this);
}

void frmSplash::Unload() {
  // Must come before close(), which calls closeEvent before it returns.
  closing_ = true;
  close();
}

void frmSplash::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
  } else {
    // An ignored close event keeps the window open, whether the user or a plain close() sent it.
    event->ignore();
  }
}

}  // namespace grova
