// The material editor driven offscreen by its control names, and the graph on the recording
// canvas.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cmath>

#include "SoilWindowFixture.h"
#include "editors/soil/MaterialEditing.h"
#include "editors/soil/MaterialGraphPlot.h"
#include "editors/soil/frmMATERIAL.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "plot/PlotCanvasBackends.h"

namespace grova::testing {
namespace {

// The tests here follow values from the fields and the strain grid into the window's working copy
// and, when comClose accepts them, into the case, where damping is held in percent although the
// window shows it as a fraction. Most begin with comMSample, which loads four materials, the first
// with a table of 20 points. Grid cells are edited through a separate text box that moves along
// with the current cell, so many checks compare box, grid and working copy. The last part leaves
// the window out: it computes a graph from the sample data, draws it on a recording canvas and
// checks the primitives by position and colour.
class frmMATERIALTest : public SoilWindowTest {
 protected:
  void SetUp() override { state.analysisCase().control.ITER0 = 20; }
  frmMATERIAL* OpenMaterial() {
    auto* material = new frmMATERIAL(state, steps);
    Open(material);
    return material;
  }
  FlexGrid* Grid() { return Find<FlexGrid>("MSFlexGrid1"); }
  QLineEdit* Box() { return Find<QLineEdit>("txtGridData"); }
  // Stands in for a mouse click on a cell. The cell is made current first, so that the grid
  // already stands on it when the focus arrives.
  void ClickCell(int row, int col) {
    Grid()->SetCell(row, col);
    Grid()->setFocus(Qt::MouseFocusReason);
  }
};

TEST_F(frmMATERIALTest, ElasticDampingInPercentShowsAsAFraction) {
  MaterialTable& kase = state.analysisCase().materials;
  kase.NMAT = 1;
  // 2 percent in the case has to appear as 0.02, and the 0.03 typed below has to come back as 3.
  kase.DMP[1] = 2;
  OpenMaterial();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("GROVA-Zude 材料特性"));
  EXPECT_EQ(Find<QLineEdit>("txtDMP")->text(), QStringLiteral("0.02"));
  EXPECT_TRUE(Find<QLineEdit>("txtDMP")->isVisible());
  EXPECT_FALSE(Grid()->isVisible());
  EXPECT_FALSE(Find<QPushButton>("comSame")->isVisible());
  FocusField("txtDMP");
  Find<QLineEdit>("txtDMP")->setText(QStringLiteral("0.03"));
  // Nothing but this click follows the typing, so the close itself has to take in the number of
  // the field still being edited.
  Click("comClose");
  // Comparing the whole vector also catches a step that is marked twice or a second step marked
  // along with it.
  EXPECT_EQ(steps.marked, std::vector<int>{2});
  EXPECT_FLOAT_EQ(kase.DMP[1], 3);
}

TEST_F(frmMATERIALTest, ThreeDigitNumberLeavesTheCaptionWhole) {
  // Material 100: the red number stands in front of "つ目の材料特性データ", never over it.
  MaterialTable& kase = state.analysisCase().materials;
  kase.NMAT = 100;
  OpenMaterial();
  // From material 1 it takes 99 steps to reach material 100, the first number with three digits.
  for (int m = 1; m < 100; ++m) Click("comNext");
  auto* number = Find<QLabel>("lbliMat");
  ASSERT_EQ(number->text(), QStringLiteral("100"));
  auto* frame = Find<QGroupBox>("fraMATERIAL");
  // The style can tell where the caption is drawn only from a filled option, so one is built here
  // with the frame's text, alignment and both subcontrols.
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.textAlignment = frame->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect caption =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  const QString title = frame->title();
  // The title makes room for the number with leading blanks, so the index of its first visible
  // character is also the count of blanks. A missing character would give -1, which the check
  // below stops.
  const int blanks = static_cast<int>(title.indexOf(QString::fromUtf8("つ")));
  ASSERT_GT(blanks, 0);
  EXPECT_EQ(title.mid(blanks), QString::fromUtf8("つ目の材料特性データ"));
  EXPECT_TRUE(title.left(blanks).trimmed().isEmpty());
  // The left edge of the caption plus the width of the blanks gives the pixel where the first
  // character begins; the number label has to end before it.
  const int tsuAt =
      caption.left() + QFontMetrics(frame->font()).horizontalAdvance(title.left(blanks));
  EXPECT_LT(number->geometry().right(), tsuAt);
  // Back at material 1 the caption is the designed one.
  for (int m = 1; m < 100; ++m) Click("comPrev");
  EXPECT_EQ(frame->title(), QString::fromUtf8("    つ目の材料特性データ"));
}

TEST_F(frmMATERIALTest, SampleDataIsCommittedInPercent) {
  OpenMaterial();
  Click("comMSample");
  EXPECT_EQ(Find<QLineEdit>("txtNMAT")->text(), QStringLiteral("4"));
  EXPECT_EQ(Find<QLineEdit>("txtCNAM")->text(), QStringLiteral("Sand-1"));
  EXPECT_TRUE(Grid()->isVisible());
  // Twenty points and the heading row 0, so the points occupy rows 1 to 20.
  EXPECT_EQ(Grid()->Rows(), 21);
  EXPECT_EQ(Grid()->TextMatrix(1, 1), QStringLiteral("1.000E-06"));
  EXPECT_EQ(Grid()->TextMatrix(1, 3), QStringLiteral("0.02000"));
  // Three steps lead from material 1 to material 4, the last of the samples.
  for (int i = 0; i < 3; ++i) Click("comNext");
  EXPECT_EQ(Find<QLineEdit>("txtCNAM")->text(), QStringLiteral("Kiban"));
  EXPECT_EQ(Find<QLineEdit>("txtDMP")->text(), QStringLiteral("0.015"));
  Click("comNext");  // the last material: stays
  EXPECT_EQ(Find<QLineEdit>("txtCNAM")->text(), QStringLiteral("Kiban"));
  Click("comClose");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(steps.marked, std::vector<int>{2});
  const MaterialTable& kase = state.analysisCase().materials;
  EXPECT_EQ(kase.NMAT, 4);
  EXPECT_EQ(kase.CNAM[2], "Clay");
  // Damping is converted between fraction and percent on its way, so a small tolerance takes up
  // the rounding; the 0.015 shown for material 4 comes out as 1.5.
  EXPECT_NEAR(kase.DampingTable[1][20], 20, 1e-5);
  EXPECT_NEAR(kase.DMP[4], 1.5f, 1e-6);
}

TEST_F(frmMATERIALTest, FailedCloseThenCancelKeepsTheCase) {
  MaterialTable& kase = state.analysisCase().materials;
  kase.NMAT = 1;
  kase.CNAM[1] = "old";
  OpenMaterial();
  // The working copy now differs from the case in count and names. A close that wrote anything
  // before checking the count would leave its trace in CNAM[1], which must still be "old" at the
  // end.
  Click("comMSample");
  FocusField("txtNMAT");
  Find<QLineEdit>("txtNMAT")->setText(QStringLiteral("0"));
  Click("comClose");
  Click("comCancel");
  EXPECT_EQ(Messages(),
            (std::vector<QString>{QStringLiteral("材料数が0もしくは負の値です"),
                                  QStringLiteral("設定値を更新しないで閉じます")}));
  EXPECT_TRUE(steps.marked.empty());
  EXPECT_EQ(kase.NMAT, 1);
  EXPECT_EQ(kase.CNAM[1], "old");
}

TEST_F(frmMATERIALTest, TypeComboShowsTheTableAndItsFields) {
  auto* material = OpenMaterial();
  auto* type = Find<QComboBox>("CmbMTYP");
  type->setCurrentIndex(1);
  // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
  // signal is sent by hand. Index 1 of the list stands for type 10: position and type number are
  // not the same.
  Q_EMIT type->activated(1);
  EXPECT_EQ(material->workingCopy().MTYP[1], 10);
  EXPECT_TRUE(Grid()->isVisible());
  EXPECT_TRUE(Find<QLineEdit>("txtNTAB")->isVisible());
  EXPECT_EQ(Find<QLineEdit>("txtNTAB")->text(), QStringLiteral("20"));
  type->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("txtNTAB"));
}

TEST_F(frmMATERIALTest, StrainGridEnterWalkStoresAndScrolls) {
  auto* material = OpenMaterial();
  Click("comMSample");
  ClickCell(13, 1);
  EXPECT_EQ(Box()->text(), QStringLiteral("1.000E-03"));
  Type(QStringLiteral("0.000123456"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->TextMatrix(13, 1), QStringLiteral("1.235E-04"));
  // The stored number is the one the grid shows, not the one typed: 0.000123456 is rounded to
  // 1.235E-04 and that text is what counts.
  EXPECT_FLOAT_EQ(material->workingCopy().StrainTable[1][13], 0.0001235f);
  EXPECT_EQ(Grid()->Row(), 14);
  // Thirteen points fit below the heading, so moving on to row 14 scrolls by one and leaves rows 2
  // to 14 in view.
  EXPECT_EQ(Grid()->TopRow(), 2);
  EXPECT_EQ(Box()->text(), QStringLiteral("2.000E-03"));
  // Return in the last column of the last row wraps round to the first cell and scrolls back to
  // the top.
  ClickCell(20, 3);
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->Row(), 1);
  EXPECT_EQ(Grid()->Col(), 1);
  EXPECT_EQ(Grid()->TopRow(), 1);
}

TEST_F(frmMATERIALTest, TypedBeforeTheGridHadTheFocusIsStored) {
  auto* material = OpenMaterial();
  Click("comMSample");
  // No cell has been opened yet when the typing starts, so the text has to go to the cell that is
  // current by default, row 1 and column 1.
  EXPECT_FALSE(material->strainCellArmed());
  FocusField("txtGridData");
  Type(QStringLiteral("0.5"));
  FocusField("txtCNAM");
  EXPECT_FLOAT_EQ(material->workingCopy().StrainTable[1][1], 0.5f);
  EXPECT_EQ(Grid()->TextMatrix(1, 1), QStringLiteral("5.000E-01"));
}

struct SizeCase {
  const char* points;
  int widthTwips;
  int heightTwips;
};

class StrainGridSizes : public frmMATERIALTest, public ::testing::WithParamInterface<SizeCase> {};

// The new count takes effect through Return in the field, and the grid is measured right after it.
TEST_P(StrainGridSizes, FollowThePointCount) {
  OpenMaterial();
  Click("comMSample");
  FocusField("txtNTAB");
  Find<QLineEdit>("txtNTAB")->setText(QString::fromUtf8(GetParam().points));
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->size(), TwipsSize(GetParam().widthTwips, GetParam().heightTwips));
}

// From 12 to 13 points the height grows by 300 twips, one row. From 13 to 14 it stays at 4350 and
// the width grows by 273 twips instead, since from there on the grid scrolls.
INSTANTIATE_TEST_SUITE_P(Points,
                         StrainGridSizes,
                         ::testing::Values(SizeCase{"12", 4707, 4050},
                                           SizeCase{"13", 4707, 4350},
                                           SizeCase{"14", 4980, 4350}));

TEST_F(frmMATERIALTest, PointCountOutsideTheTableIsRefused) {
  auto* material = OpenMaterial();
  Click("comMSample");
  FocusField("txtNTAB");
  Find<QLineEdit>("txtNTAB")->setText(QStringLiteral("150"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Messages(),
            std::vector<QString>{QStringLiteral("表入力のデータ数は100以内にして下さい")});
  // The refused 150 must not reach the working copy, which keeps the samples' 20 points.
  EXPECT_EQ(material->workingCopy().NTAB[1], 20);
}

// "Close" takes the focus from the point count first; a refused count stops it there.
TEST_F(frmMATERIALTest, PointCountRefusedAtCloseStopsTheClose) {
  auto* material = OpenMaterial();
  Click("comMSample");
  auto* count = Find<QLineEdit>("txtNTAB");
  count->setFocus(Qt::MouseFocusReason);
  count->setText(QStringLiteral("150"));
  Click("comClose");
  EXPECT_EQ(Messages(),
            std::vector<QString>{QStringLiteral("表入力のデータ数は100以内にして下さい")});
  EXPECT_TRUE(steps.marked.empty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), count);
  EXPECT_EQ(count->selectedText(), QStringLiteral("150"));
  EXPECT_EQ(material->workingCopy().NTAB[1], 20);
  EXPECT_EQ(state.analysisCase().materials.NMAT, 1);  // the opening's, not the samples' 4
}

// Letters where a number belongs are refused as the focus leaves and the stored value is kept;
// the field's text is selected, so typing replaces it (the material count shows its value
// again; the point count, like its other refusals, keeps the text typed).
TEST_F(frmMATERIALTest, LettersInNumberFieldsAreRefusedAndTheOldValueKept) {
  // The last member is the text found selected after the refusal: the restored "4" for the
  // material count, but the typed "abc" for the point count.
  struct Row {
    const char* field;
    const char* message;
    const char* selected;
  };
  const Row rows[] = {{"txtNMAT", "材料数は数値で入力して下さい", "4"},
                      {"txtNTAB", "表入力のデータ数は数値で入力して下さい", "abc"}};
  for (const Row& row : rows) {
    auto* material = OpenMaterial();
    Click("comMSample");
    auto* field = Find<QLineEdit>(row.field);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("abc"));
    Find<QLineEdit>("txtCNAM")->setFocus(Qt::TabFocusReason);
    // Delivers events posted during the focus change, so the checks see where the focus finally
    // rests.
    QApplication::processEvents();
    EXPECT_EQ(Messages().back(), QString::fromUtf8(row.message)) << row.field;
    EXPECT_EQ(QApplication::focusWidget(), field) << row.field;
    EXPECT_EQ(field->selectedText(), QString::fromUtf8(row.selected)) << row.field;
    EXPECT_EQ(material->workingCopy().NMAT, 4) << row.field;
    EXPECT_EQ(material->workingCopy().NTAB[1], 20) << row.field;
    // Each row needs a window of its own. The attribute is cleared so that the delete below is the
    // only deletion of this one.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window.data();
  }
}

// A lower count pulls the open cell up: the box moves onto that cell with its text, and
// "Close" stores what the grid shows.
TEST_F(frmMATERIALTest, LowerPointCountMovesTheEntryBoxOntoTheCellItNowEdits) {
  OpenMaterial();
  Click("comMSample");
  ClickCell(15, 2);
  const QString row10 = Grid()->TextMatrix(10, 2);
  // The two texts have to differ at first; otherwise the later comparison would pass even if the
  // box had kept the text of row 15.
  ASSERT_NE(Box()->text(), row10);
  auto* count = Find<QLineEdit>("txtNTAB");
  count->setFocus(Qt::MouseFocusReason);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("10"));
  QTest::keyClick(count, Qt::Key_Return);
  EXPECT_EQ(Grid()->Row(), 10);
  EXPECT_EQ(Box()->text(), row10);
  EXPECT_EQ(Box()->pos(), Grid()->CellRectInParent(10, 2).topLeft());
  Click("comClose");
  ASSERT_EQ(steps.marked, std::vector<int>{2});
  // Had the box kept the text of row 15 while the current cell was row 10, the close would have
  // written it over this value.
  EXPECT_FLOAT_EQ(state.analysisCase().materials.GRatioTable[1][10], row10.toFloat());
  EXPECT_EQ(state.analysisCase().materials.NTAB[1], 10);
}

TEST_F(frmMATERIALTest, LoweredAndRaisedPointCountShowsTheHeldValues) {
  OpenMaterial();
  Click("comMSample");
  FocusField("txtNTAB");
  Find<QLineEdit>("txtNTAB")->setText(QStringLiteral("10"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->Rows(), 11);
  Find<QLineEdit>("txtNTAB")->setText(QStringLiteral("20"));
  Key(Qt::Key_Return);
  // Row 15 was gone from the grid while the count was 10. Its strain returns because lowering the
  // count shortens only what is shown and leaves the points in the working copy.
  EXPECT_EQ(Grid()->TextMatrix(15, 1), QStringLiteral("3.000E-03"));
}

TEST_F(frmMATERIALTest, CopyFromThePreviousMaterial) {
  auto* material = OpenMaterial();
  Click("comMSample");
  Click("comNext");
  EXPECT_TRUE(Find<QPushButton>("comSame")->isVisible());
  Click("comSame");
  // The second sample is called "Clay", so the name shows that the copy replaced it along with the
  // table values.
  EXPECT_EQ(Find<QLineEdit>("txtCNAM")->text(), QStringLiteral("Sand-1"));
  EXPECT_EQ(material->workingCopy().GRatioTable[2][10], material->workingCopy().GRatioTable[1][10]);
}

// The sample table's points stand where their values put them: drawn on a recording canvas of
// the picture's size from the window's working copy, every G/G0 point (red) and damping point
// (blue) has its centre at x = (log10 strain + 6) / 5 of the width and y = (1.1 - value) / 1.1
// of the height; and the window's own picture shows red around each red centre.
TEST_F(frmMATERIALTest, GraphShowsRedPointsForTheSampleTable) {
  auto* material = OpenMaterial();
  Click("comMSample");
  const MaterialTable& work = material->workingCopy();
  ASSERT_EQ(work.MTYP[1], MatTable);
  const int points = work.NTAB[1];
  ASSERT_EQ(points, 20);
  const QImage image = Find<PlotPicture>("picFig")->backend().image();
  // The positions below are computed from the image's size, so it is pinned first: at 15 twips to
  // the pixel this is 262 x 153.
  ASSERT_EQ(image.size(), TwipsSize(3930, 2295));
  const double width = image.width(), height = image.height();

  RecordingBackend recording(QSizeF(width, height));
  PlotCanvas canvas(recording);
  DrawMaterialGraph(canvas, ComputeMaterialGraph(work, 1));
  const auto circles = recording.OfKind(RecordingBackend::Kind::Circle);
  ASSERT_EQ(circles.size(), static_cast<std::size_t>(2 * points));
  // Looks through 7 x 7 pixels around the centre, because a point is only about 1.6 pixels in
  // radius and a blue one drawn after it may cover part of it.
  auto hasRedNear = [&](QPointF centre) {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const QPoint p(static_cast<int>(std::lround(centre.x())) + dx,
                       static_cast<int>(std::lround(centre.y())) + dy);
        // A strain of 1e-6 lies on the left edge, where part of the square falls outside the image
        // and has no colour to read.
        if (!image.rect().contains(p)) continue;
        const QColor c = image.pixelColor(p);
        if (c.red() > 200 && c.green() < 120 && c.blue() < 120) return true;
      }
    }
    return false;
  };
  for (int p = 1; p <= points; ++p) {
    // A strain of 1e-3, for example, gives (-3 + 6) / 5 = 0.6 of the width, or 157.2 of 262
    // pixels.
    const double x = (std::log10(work.StrainTable[1][p]) + 6) / 5 * width;
    // The circles come in pairs, G/G0 first and damping second: point 3 has the indices 4 and 5.
    const auto& g = circles[static_cast<std::size_t>(2 * (p - 1))];
    const auto& h = circles[static_cast<std::size_t>(2 * (p - 1) + 1)];
    EXPECT_EQ(g.color, QColor(255, 0, 0)) << p;
    EXPECT_NEAR(g.a.x(), x, 1e-3) << p;
    EXPECT_NEAR(g.a.y(), (1.1 - work.GRatioTable[1][p]) / 1.1 * height, 1e-3) << p;
    EXPECT_EQ(h.color, QColor(0, 0, 255)) << p;
    EXPECT_NEAR(h.a.x(), x, 1e-3) << p;
    EXPECT_NEAR(h.a.y(), (1.1 - DampingY(work.DampingTable[1][p])) / 1.1 * height, 1e-3) << p;
    EXPECT_TRUE(hasRedNear(g.a)) << "point " << p << " at " << g.a.x() << ", " << g.a.y();
  }
}

// ---- The graph on the recording canvas ------------------------------------------------------

class GraphRecording : public ::testing::Test {
 protected:
  // A picture of 262 x 153 pixels (3930 x 2295 twips).
  GraphRecording() : backend(QSizeF(262, 153)), canvas(backend) {}
  // Only the type of sample material 1 is exchanged; its table values stay. The log is cleared
  // first, so it holds this one drawing, which callers read either from the returned list or
  // through backend.OfKind().
  std::vector<RecordingBackend::Primitive> Draw(std::int16_t type) {
    auto work = std::make_unique<MaterialTable>();
    LoadSampleMaterials(*work);
    work->MTYP[1] = type;
    backend.ClearLog();
    DrawMaterialGraph(canvas, ComputeMaterialGraph(*work, 1));
    return backend.primitives();
  }
  // Members are constructed in the order of declaration, and the canvas is built on the backend,
  // so the backend has to stay first.
  RecordingBackend backend;
  PlotCanvas canvas;
};

TEST_F(GraphRecording, TableMaterialDrawsTheFrameAndFortyCircles) {
  const auto drawn = Draw(MatTable);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].kind, RecordingBackend::Kind::Clear);
  // Seven lines belong to the frame alone, since a table material draws its values as circles. The
  // count of the standard curves below builds on this number.
  EXPECT_EQ(backend.OfKind(RecordingBackend::Kind::Line).size(), 7u);
  const auto circles = backend.OfKind(RecordingBackend::Kind::Circle);
  ASSERT_EQ(circles.size(), 40u);
  EXPECT_EQ(circles[0].color, QColor(255, 0, 0));
  EXPECT_EQ(circles[1].color, QColor(0, 0, 255));
  // Point 1 (strain 1e-6, G/G0 1) on the left edge at the line y = 1: 0.1 of 1.1 below the top.
  EXPECT_NEAR(circles[0].a.x(), 0, 1e-6);
  EXPECT_NEAR(circles[0].a.y(), 153 * 0.1 / 1.1, 1e-3);
  // The radius is 0.03 on the axis of five decades, which makes 262 * 0.03 / 5 = 1.572 pixels.
  EXPECT_NEAR(circles[0].radius, 262 * 0.03 / 5, 1e-3);
  // The frame's line y = 1 across the picture.
  const auto lines = backend.OfKind(RecordingBackend::Kind::Line);
  EXPECT_NEAR(lines[0].a.x(), 0, 1e-6);
  EXPECT_NEAR(lines[0].b.x(), 262, 1e-3);
}

struct CurveCase {
  std::int16_t type;
  // G/G0 at the right edge of the picture, where the curve ends.
  double lastGRatio;
};

class StandardCurveRecording : public GraphRecording,
                               public ::testing::WithParamInterface<CurveCase> {};

TEST_P(StandardCurveRecording, DrawsTwoPolylinesInTheForegroundColour) {
  Draw(GetParam().type);
  const auto lines = backend.OfKind(RecordingBackend::Kind::Line);
  // Without the seven frame lines, 80 segments remain, 40 for each curve. The two curves are drawn
  // in turn, so the last G/G0 segment is at index 85 and the last damping segment follows at 86.
  ASSERT_EQ(lines.size(), 87u);
  EXPECT_TRUE(backend.OfKind(RecordingBackend::Kind::Circle).empty());
  for (const auto& line : lines) EXPECT_EQ(line.color, QColor(Qt::black));
  const auto& lastG = lines[85];
  EXPECT_NEAR(lastG.b.x(), 262, 1e-3);
  // The end value 0.018 lies at 153 * 1.082 / 1.1 = 150.5 and 0.01 at about 151.6, so the
  // tolerance easily tells the two curves apart.
  EXPECT_NEAR(lastG.b.y(), 153 * (1.1 - GetParam().lastGRatio) / 1.1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(ClayAndSand,
                         StandardCurveRecording,
                         ::testing::Values(CurveCase{17, 0.018}, CurveCase{18, 0.01}));

TEST_F(GraphRecording, ElasticMaterialOnlyClears) {
  const auto drawn = Draw(MatElastic);
  // The picture is still cleared, so no earlier graph stays visible, but not even the frame is
  // drawn.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, RecordingBackend::Kind::Clear);
  EXPECT_EQ(drawn[0].color, QColor(Qt::white));
}

}  // namespace
}  // namespace grova::testing
