// Steps 2 and 3 as a user takes them from the main window: New, the analysis kind of step 1,
// the four sample materials with their curves, the 18-layer sample profile, one value typed
// into each grid, both windows accepted, Save; the saved case file read back holds exactly
// what was entered.
//
// Step 1 is not driven through its window: the case gets an equivalent-linear ITER0 and the
// main window is told that step 1 was accepted, as that window's accept does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/frmMain.h"
#include "case/CaseFile.h"
#include "case/SampleData.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/ScriptedDialogService.h"
#include "plot/PlotCanvasBackends.h"
#include "state/ProgramState.h"

namespace grova {
namespace {

struct MarkCount {
  int red = 0;
  int blue = 0;
  int other = 0;  // neither white nor red nor blue: the frame and curve lines
};

MarkCount CountMarks(const QImage& image) {
  MarkCount count;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == QColor(Qt::white)) continue;
      if (c.red() > 200 && c.green() < 120 && c.blue() < 120) {
        ++count.red;
      } else if (c.blue() > 200 && c.red() < 120 && c.green() < 120) {
        ++count.blue;
      } else {
        ++count.other;
      }
    }
  }
  return count;
}

class SoilStepsFromMain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    programDir = root.filePath(QStringLiteral("prog"));
    caseDir = root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(caseDir));
    OverrideProgramFolderForTesting(programDir);
    window = std::make_unique<frmMain>(state);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    OverrideProgramFolderForTesting(QString());
  }

  template <class T>
  static T* Find(QWidget* in, const char* name) {
    T* found = in->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QPushButton* MainButton(const char* name) { return Find<QPushButton>(window.get(), name); }
  bool MarkShown(int step) {
    return Find<QLabel>(window.get(), ToUtf8(QStringLiteral("lblState(%1)").arg(step)).c_str())
        ->isVisible();
  }

  // The user clicks into the editor window (offscreen, a shown window is not activated by
  // itself).
  static QWidget* Activated(QWidget* editor) {
    if (editor != nullptr) {
      editor->activateWindow();
      QApplication::processEvents();
    }
    return editor;
  }

  // Clicks a data cell of a grid, types into the floating box over it and leaves with Enter.
  static void TypeIntoCell(QWidget* editor, int row, int col, const QString& text) {
    auto* grid = Find<FlexGrid>(editor, "MSFlexGrid1");
    grid->SetCell(row, col);
    grid->setFocus(Qt::MouseFocusReason);
    QWidget* box = QApplication::focusWidget();
    ASSERT_EQ(box, Find<QWidget>(editor, "txtGridData"));
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
  }

  QTemporaryDir root;
  QString programDir, caseDir;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  ProgramState state;
  std::unique_ptr<frmMain> window;
};

TEST_F(SoilStepsFromMain, SampleMaterialsAndProfileReachTheSavedCaseFile) {
  const QString casePath = caseDir + QStringLiteral("/soil.dat");
  dialogs.QueueSaveFile(casePath);
  MainButton("comNew")->click();

  // Step 1: an equivalent-linear analysis.
  const std::int16_t earlierIter0 = state.analysisCase().control.ITER0;
  state.analysisCase().control.ITER0 = 20;
  window->MarkStepDone(1, earlierIter0);
  ASSERT_TRUE(MainButton("comMATERIAL")->isEnabled());

  // Step 2: the sample materials; the graph shows each table material's points, nothing for
  // the elastic base. Then point 5 of "Clay" gets a G/G0 typed in.
  MainButton("comMATERIAL")->click();
  QWidget* materials = Activated(window->OpenWindow(AppWindow::Material));
  ASSERT_NE(materials, nullptr);
  Find<QPushButton>(materials, "comMSample")->click();
  auto* picture = Find<PlotPicture>(materials, "picFig");
  for (int m = 1; m <= 4; ++m) {
    if (m > 1) Find<QPushButton>(materials, "comNext")->click();
    const MarkCount marks = CountMarks(picture->backend().image());
    if (m < 4) {
      EXPECT_GT(marks.red, 20) << "material " << m;
      EXPECT_GT(marks.blue, 20) << "material " << m;
      EXPECT_GT(marks.other, 0) << "material " << m;  // the frame
    } else {
      EXPECT_EQ(marks.red + marks.blue + marks.other, 0) << "the elastic base";
    }
  }
  Find<QPushButton>(materials, "comPrev")->click();
  Find<QPushButton>(materials, "comPrev")->click();
  ASSERT_EQ(Find<QLineEdit>(materials, "txtCNAM")->text(), QStringLiteral("Clay"));
  TypeIntoCell(materials, 5, 2, QStringLiteral("0.997"));
  Find<QPushButton>(materials, "comClose")->click();
  QApplication::processEvents();
  EXPECT_EQ(window->OpenWindow(AppWindow::Material), nullptr);
  EXPECT_TRUE(MarkShown(2));
  ASSERT_TRUE(MainButton("comLAYER")->isEnabled());

  // Step 3: the sample profile, and Vs 175 typed for layer 6.
  MainButton("comLAYER")->click();
  QWidget* layers = Activated(window->OpenWindow(AppWindow::Layer));
  ASSERT_NE(layers, nullptr);
  Find<QPushButton>(layers, "comSample")->click();
  TypeIntoCell(layers, 6, 4, QStringLiteral("175"));
  Find<QPushButton>(layers, "comClose")->click();
  QApplication::processEvents();
  EXPECT_EQ(window->OpenWindow(AppWindow::Layer), nullptr);
  EXPECT_TRUE(MarkShown(3));

  for (const auto& shown : dialogs.messages()) ADD_FAILURE() << ToUtf8(shown.text);
  dialogs.QueueSaveFile(casePath);
  MainButton("comFsave")->click();
  EXPECT_EQ(dialogs.unexpected(), 0);

  auto saved = std::make_unique<AnalysisCase>();
  CaseFileError error;
  ASSERT_TRUE(ReadCaseFile(ToUtf8(casePath), *saved, error)) << error.message;

  // The materials: the sample tables with dampings in percent.
  const MaterialTable& mt = saved->materials;
  ASSERT_EQ(mt.NMAT, kSampleMaterialCount);
  EXPECT_EQ(mt.MaterialHeaderExtra, 2);
  const auto& samples = SampleMaterials();
  for (int m = 1; m <= kSampleMaterialCount; ++m) {
    SCOPED_TRACE(::testing::Message() << "material " << m);
    const SampleMaterial& sample = samples[static_cast<std::size_t>(m - 1)];
    EXPECT_EQ(mt.CNAM[m], std::string(sample.name));
    EXPECT_EQ(mt.MTYP[m], sample.type);
    EXPECT_EQ(mt.NTAB[m], sample.points);
    if (!sample.hasTable) {
      EXPECT_FLOAT_EQ(mt.DMP[m], sample.elasticDamping * 100);
      continue;
    }
    for (int p = 1; p <= kSampleTablePoints; ++p) {
      SCOPED_TRACE(::testing::Message() << "point " << p);
      const auto i = static_cast<std::size_t>(p - 1);
      const float gRatio = (m == 2 && p == 5) ? 0.997f : sample.table.gRatio[i];
      EXPECT_FLOAT_EQ(mt.StrainTable[m][p], sample.table.strain[i]);
      EXPECT_FLOAT_EQ(mt.GRatioTable[m][p], gRatio);
      EXPECT_FLOAT_EQ(mt.DampingTable[m][p], sample.table.damping[i] * 100);
    }
  }

  // The profile: 18 layers, the water table at layer 3, dampings in percent.
  const SoilProfile& sp = saved->profile;
  ASSERT_EQ(sp.NLAY, kSampleLayerCount);
  EXPECT_EQ(sp.WLAY, kSampleWaterTableLayer);
  EXPECT_EQ(sp.WLAYView, kSampleWaterTableLayer);
  const auto& profile = SampleProfile();
  for (int i = 1; i <= kSampleLayerCount; ++i) {
    SCOPED_TRACE(::testing::Message() << "layer " << i);
    const SampleLayer& layer = profile[static_cast<std::size_t>(i - 1)];
    if (i < kSampleLayerCount) {
      EXPECT_FLOAT_EQ(sp.LayerDepth[i], layer.bottomDepth);
      EXPECT_FLOAT_EQ(sp.LayerThickness[i], layer.thickness);
    }
    EXPECT_FLOAT_EQ(sp.LayerUnitWeight[i], layer.unitWeight);
    EXPECT_FLOAT_EQ(sp.LayerVs[i], i == 6 ? 175.0f : layer.vs);
    EXPECT_EQ(sp.LayerMaterial[i], layer.material);
    EXPECT_FLOAT_EQ(sp.LayerDamping[i], layer.damping * 100);
  }
  EXPECT_EQ(saved->CaseStatus.substr(0, 3), "111");
}

}  // namespace
}  // namespace grova
