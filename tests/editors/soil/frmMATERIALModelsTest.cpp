// The material editor with the further material models: their fields, filled from the working
// copy and taken back into it, copied and stored; the scattering options; the graph of each
// model, with the message when a model needs GMAX.
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <vector>

#include "SoilWindowFixture.h"
#include "editors/soil/MaterialGraph.h"
#include "editors/soil/frmMATERIAL.h"
#include "plot/PlotCanvasBackends.h"

namespace grova::testing {
namespace {

// Each test fills material 1 of the case, opens the editor on it and then compares three places:
// what the named fields show, what the working copy holds, and, after a click on comClose, what
// the case holds. OpenWith prepares the data and must come first, since the other helpers look
// their widgets up in the opened window. Enter stands in for typing followed by a focus change,
// and CurvePixels judges the drawn graph by counting dark pixels. The parameterised fixtures
// further down inherit these helpers and run one test body over a table of models or fields.
// Material indices start at 1.
class frmMATERIALModels : public SoilWindowTest {
 protected:
  void SetUp() override { state.analysisCase().control.ITER0 = 20; }
  // The case is filled before the window is constructed, so the editor opens on these values. NMAT
  // is set to 2 before the callback runs, which gives comNext a second material to go to and still
  // lets a test choose another count.
  frmMATERIAL* OpenWith(const std::function<void(MaterialTable&)>& set) {
    MaterialTable& kase = state.analysisCase().materials;
    kase.NMAT = 2;
    set(kase);
    auto* material = new frmMATERIAL(state, steps);
    Open(material);
    return material;
  }
  // Puts a text into a field and lets it lose the focus, so that it takes its number (the
  // hidden fields never get the focus on screen).
  void Enter(const char* name, const QString& text) {
    // setText() alone sends no focus event, so the FocusOut is made by hand. sendEvent() delivers
    // it before returning and does not take ownership, which is why the event can live on the
    // stack and why callers can check the working copy straight after Enter.
    auto* field = Find<QLineEdit>(name);
    field->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(field, &out);
  }
  QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
  QString Caption(const char* name) { return Find<QLabel>(name)->text(); }
  // Pixels of the graph in the foreground colour below the line y = 1 and off the frame's lines:
  // the curves.
  int CurvePixels() {
    // The line y = 1 lies 1/11 of the height below the top. In a picture 153 pixels high that is
    // about row 14, and the scan starts at 153 / 10 + 3 = 18, clear of it. The last two rows are
    // left out as well.
    const QImage image = Find<PlotPicture>("picFig")->backend().image();
    int dark = 0;
    for (int y = image.height() / 10 + 3; y < image.height() - 2; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // The width covers five decades, so x * 5 is a multiple of the width on each decade line.
        // With 262 pixels the first inner line is at 52.4: x = 52 gives a remainder of 260 and x =
        // 53 gives 3, so both are skipped, while 51 (255) and 54 (8) are counted.
        const bool onDecade =
            (x * 5) % image.width() <= 5 || (x * 5) % image.width() >= image.width() - 5;
        const QColor c = image.pixelColor(x, y);
        // All three components have to be dark, so the red and blue points of a table material do
        // not count, nor does the light background. Adding the bool adds 1 for each matching
        // pixel.
        dark += !onDecade && c.red() < 100 && c.green() < 100 && c.blue() < 100;
      }
    }
    return dark;
  }
};

TEST_F(frmMATERIALModels, HdModelFieldsAreFilledTakenInAndStored) {
  // The three parameters differ from each other, so a field that showed its neighbour's value
  // would fail the text checks below.
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatHD;
    m.GammaRef[1] = 0.001f;
    m.HMaxEq[1] = 0.2f;
    m.HMinEq[1] = 0.01f;
    m.GMAX[1] = 2000;
    m.SIGM0[1] = 0;
  });
  EXPECT_EQ(Find<QGroupBox>("fraTYP")->title(), QStringLiteral("HDモデル"));
  // Shown, but below the visible part of the material frame.
  EXPECT_FALSE(Find<QGroupBox>("fraTYP")->isHidden());
  EXPECT_GE(Find<QGroupBox>("fraTYP")->y(), Find<QGroupBox>("fraMATERIAL")->height());
  EXPECT_EQ(Caption("lbl2"), QStringLiteral("最大等価減衰定数(%)"));
  EXPECT_EQ(Text("txt1"), QStringLiteral("0.001"));
  EXPECT_EQ(Text("txt2"), QStringLiteral("0.2"));
  EXPECT_EQ(Text("txt3"), QStringLiteral("0.01"));
  EXPECT_EQ(Text("txtGMAX"), QStringLiteral("2000"));
  // The same count is 0 when only the frame is drawn, as the test for the missing GMAX shows, so
  // more than 100 dark pixels can only come from curves.
  EXPECT_GT(CurvePixels(), 100);
  Enter("txt1", QStringLiteral("0.0005"));
  Enter("txt2", QStringLiteral("0.25"));
  Enter("txtGMAX", QStringLiteral("3000"));
  // The numbers are in the working copy before anything is closed; the case is looked at only
  // after comClose.
  EXPECT_FLOAT_EQ(material->workingCopy().GammaRef[1], 0.0005f);
  EXPECT_FLOAT_EQ(material->workingCopy().HMaxEq[1], 0.25f);
  Click("comClose");
  const MaterialTable& kase = state.analysisCase().materials;
  EXPECT_FLOAT_EQ(kase.GammaRef[1], 0.0005f);
  // HMaxEq goes through unchanged, 0.25 typed and 0.25 stored, although its caption names percent.
  // The damping of an elastic material behaves differently: it is shown as a fraction and stored
  // in percent.
  EXPECT_FLOAT_EQ(kase.HMaxEq[1], 0.25f) << "stored as entered, not scaled";
  EXPECT_FLOAT_EQ(kase.GMAX[1], 3000);
}

TEST_F(frmMATERIALModels, NegativeReferenceStrainWithoutGmaxSaysSo) {
  // GMAX is left unset here, and the strain is negative from the start, so the message is already
  // there when the window has opened, without a click.
  OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatHD;
    m.GammaRef[1] = -2;
  });
  // This has to be an ASSERT: back() on an empty list is undefined, so the test must stop here if
  // no message came.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), QStringLiteral("Gmaxに数値を入力して下さい"));
  EXPECT_EQ(CurvePixels(), 0) << "the frame only";
  // The count is taken before GMAX is entered, so a repeated message would be noticed whether it
  // came from leaving the field or from comView.
  const std::size_t before = Messages().size();
  Enter("txtGMAX", QStringLiteral("2000"));
  Click("comView");
  EXPECT_EQ(Messages().size(), before);
  EXPECT_GT(CurvePixels(), 100);
}

TEST_F(frmMATERIALModels, HyperbolicStrengthFieldsFollowTheReferenceStrain) {
  // The strain of 0.001 is there at opening, so the first two checks cover the state set by
  // loading, and the 0 entered later covers the change by typing.
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatHyperbolic;
    m.GammaRef[1] = 0.001f;
    m.Cohesion[1] = 3;
    m.FrictionAngle[1] = 30;
  });
  EXPECT_EQ(Find<QGroupBox>("fraTYP910")->title(), QStringLiteral("双曲線モデル"));
  EXPECT_FALSE(Find<QLineEdit>("txt13")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("txt14")->isEnabled());
  Enter("txt11", QStringLiteral("0"));
  EXPECT_TRUE(Find<QLineEdit>("txt13")->isEnabled());
  // Cohesion was loaded while its field was disabled. Enabling the field must not replace the 3
  // with an empty or zero entry.
  EXPECT_FLOAT_EQ(material->workingCopy().Cohesion[1], 3) << "kept either way";
}

TEST_F(frmMATERIALModels, RambergOsgoodRelabelsTheFrame) {
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatRambergOsgood;
    m.TfRO[1] = 10;
    m.AlphaRO[1] = 1;
    m.BetaRO[1] = 1;
    m.GMAX[1] = 10000;
  });
  // The hyperbolic model uses this same frame and these same fields, so title and captions have to
  // be set for each model; a caption left over from the other one would name the wrong quantity.
  EXPECT_EQ(Find<QGroupBox>("fraTYP910")->title(), QStringLiteral("R-Oモデル"));
  EXPECT_EQ(Caption("lbl11"), QStringLiteral("せん断強度τf"));
  EXPECT_EQ(Caption("lbl13"), QStringLiteral("α"));
  EXPECT_EQ(Text("txt14"), QStringLiteral("1"));
  // Beta and alpha both start at 1 and get different numbers, 1.5 and 2, so handlers that were
  // swapped would show up in the two checks below.
  Enter("txt14", QStringLiteral("1.5"));
  Enter("txt13", QStringLiteral("2"));
  EXPECT_FLOAT_EQ(material->workingCopy().BetaRO[1], 1.5f);
  EXPECT_FLOAT_EQ(material->workingCopy().AlphaRO[1], 2);
  EXPECT_GT(CurvePixels(), 100);
}

TEST_F(frmMATERIALModels, PwriClayFirstFieldStaysEmpty) {
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatPwriClay;
    m.K0[1] = 0.6f;
  });
  EXPECT_EQ(Caption("lbl1"), QStringLiteral("Null"));
  EXPECT_EQ(Text("txt2"), QStringLiteral("0.6"));
  // For this model the first field belongs to no value: the 5 is cleared from the field again.
  // GammaRef and HMaxEq are checked because txt1 writes to them for the HD model and for PwriSand,
  // and a handler that ignored the type would change one of them.
  Enter("txt1", QStringLiteral("5"));
  EXPECT_EQ(Text("txt1"), QString());
  EXPECT_FLOAT_EQ(material->workingCopy().GammaRef[1], 0);
  EXPECT_FLOAT_EQ(material->workingCopy().HMaxEq[1], 0);
}

TEST_F(frmMATERIALModels, PwriSandFirstFieldIsTheMaximumDamping) {
  auto* material = OpenWith([](MaterialTable& m) { m.MTYP[1] = MatPwriSand; });
  EXPECT_EQ(Caption("lbl1"), QStringLiteral("最大減衰定数比(%)"));
  Enter("txt1", QStringLiteral("20"));
  // The same field that holds the reference strain of the HD model writes HMaxEq here. The 20 is
  // kept as typed, without a conversion from percent.
  EXPECT_FLOAT_EQ(material->workingCopy().HMaxEq[1], 20);
  EXPECT_EQ(Caption("lblSig"), QStringLiteral("有効拘束圧（解析には使わない）"));
}

TEST_F(frmMATERIALModels, ConfiningPressureShowsItsExponent) {
  // SIGM0 is not set, so the window opens with a pressure of 0 and the exponent hidden, although
  // the exponent itself already has the value 0.5.
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatStdClay;
    m.GMXPWR[1] = 0.5f;
  });
  // The parameter frame lies below the visible area; what matters is what it would show.
  EXPECT_TRUE(Find<QLineEdit>("txtGMXPWR")->isHidden());
  Enter("txtSIGM0", QStringLiteral("10"));
  EXPECT_FALSE(Find<QLineEdit>("txtGMXPWR")->isHidden());
  EXPECT_FALSE(Find<QLabel>("lblGMXPWR")->isHidden());
  Enter("txtSIGM0", QStringLiteral("0"));
  EXPECT_TRUE(Find<QLineEdit>("txtGMXPWR")->isHidden());
  EXPECT_FLOAT_EQ(material->workingCopy().GMXPWR[1], 0.5f) << "hiding keeps the value";
}

TEST_F(frmMATERIALModels, HscatFollowsEveryChangeOfItsText) {
  auto* material = OpenWith([](MaterialTable& m) { m.HSCAT[1] = 0.25f; });
  // Enter is avoided on purpose: it would send a FocusOut, and the test could then not tell a
  // field that stores on each text change from one that stores when it is left.
  Find<QLineEdit>("txtHSCAT")->setText(QStringLiteral("0.5"));
  EXPECT_FLOAT_EQ(material->workingCopy().HSCAT[1], 0.5f) << "without a focus change";
}

TEST_F(frmMATERIALModels, ScatteringOptionsShowTheButtonForOwnConstants) {
  auto* material = OpenWith([](MaterialTable& m) { m.MSCT[1] = 1; });
  auto* button = Find<QPushButton>("comSanran");
  EXPECT_EQ(button->text(), QStringLiteral("散乱減衰の設定・確認"));
  EXPECT_TRUE(Find<QRadioButton>("optMSCT(1)")->isChecked());
  EXPECT_FALSE(button->isHidden());
  // click() on a button runs its handlers whether or not the button can be seen, so the options
  // can be switched wherever they lie in the window.
  Find<QRadioButton>("optMSCT(2)")->click();
  EXPECT_EQ(material->workingCopy().MSCT[1], 2);
  EXPECT_TRUE(button->isHidden());
  Find<QRadioButton>("optMSCT(1)")->click();
  EXPECT_FALSE(button->isHidden());
  // The dialog offers the pattern types 1 to 4: a type of 0 becomes 1.
  button->click();
  EXPECT_EQ(material->workingCopy().MaterialScatter[1].MHTP, 1);
}

TEST_F(frmMATERIALModels, CopyFromThePreviousMaterialTakesTheModel) {
  // Each value set here is non-zero, so those checked on material 2 afterwards cannot be mistaken
  // for an untouched entry.
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatYasudaYamaguchi;
    m.D50[1] = 0.2f;
    m.K0[1] = 0.7f;
    m.HMinEq13[1] = 1.5f;
    m.MSCT[1] = 2;
    m.SIGM0[1] = 4;
  });
  // The order matters: comSame copies from the material before the current one, so the window
  // first has to move on to material 2.
  Click("comNext");
  Click("comSame");
  EXPECT_EQ(material->workingCopy().MTYP[2], MatYasudaYamaguchi);
  EXPECT_EQ(Find<QGroupBox>("fraTYP")->title(), QStringLiteral("安田･山口の実験式"));
  EXPECT_EQ(Text("txt1"), QStringLiteral("0.2"));
  EXPECT_EQ(Text("txt4"), QStringLiteral("1.5"));
  EXPECT_EQ(Text("txtSIGM0"), QStringLiteral("4"));
  EXPECT_TRUE(Find<QRadioButton>("optMSCT(2)")->isChecked());
  Click("comClose");
  // K0 is checked in the case rather than in its field, which shows that the copied values also
  // survive the close.
  EXPECT_FLOAT_EQ(state.analysisCase().materials.K0[2], 0.7f);
}

// The hidden sample button loads "KokujiSand" as model 1; with a reference strain entered it
// draws its curves.
TEST_F(frmMATERIALModels, SampleCurveIsAnHdModel) {
  auto* material = OpenWith([](MaterialTable&) {});
  // The button is hidden, so it is clicked through its own click(), which works without it being
  // on screen.
  Find<QPushButton>("comSample")->click();
  EXPECT_EQ(material->workingCopy().MTYP[1], MatHD);
  EXPECT_EQ(Find<QGroupBox>("fraTYP")->title(), QStringLiteral("HDモデル"));
  Enter("txt1", QStringLiteral("0.0007"));
  Enter("txt2", QStringLiteral("0.28"));
  Click("comView");
  EXPECT_GT(CurvePixels(), 100);
}

// A number typed into txt11: for the hyperbolic model a reference strain other than 0 disables
// the strength fields (cohesion and friction give the strain only when it is not entered); for
// Ramberg-Osgood it is the strength, and the fields stay enabled.
using MaterialValues = Numbered<float, kMaxMaterials> MaterialTable::*;

// One row is one typed number: the model, the text for txt11, whether txt13 and txt14 are enabled
// afterwards, and the array of the table that must hold the number at index 1.
struct StrengthRow {
  const char* name;
  std::int16_t type;
  const char* typed;
  bool strengthEnabled;
  MaterialValues field;
  float stored;
};

class StrengthFields : public frmMATERIALModels,
                       public ::testing::WithParamInterface<StrengthRow> {};

TEST_P(StrengthFields, FollowTheNumberTypedIntoTheFirstField) {
  const StrengthRow& row = GetParam();
  auto* material = OpenWith([&](MaterialTable& m) {
    m.MTYP[1] = row.type;
    m.GMAX[1] = 10000;
  });
  // The fields start enabled because no reference strain is set. Without this check, the row that
  // expects them disabled could pass although typing had no effect.
  ASSERT_TRUE(Find<QLineEdit>("txt13")->isEnabled());
  Enter("txt11", QString::fromLatin1(row.typed));
  EXPECT_EQ(Find<QLineEdit>("txt13")->isEnabled(), row.strengthEnabled);
  EXPECT_EQ(Find<QLineEdit>("txt14")->isEnabled(), row.strengthEnabled);
  // The parentheses are needed because [] binds more tightly than .*; the member has to be picked
  // before it is indexed.
  EXPECT_FLOAT_EQ((material->workingCopy().*row.field)[1], row.stored);
}

// The third row types a non-zero number just like the first and still expects enabled fields, so
// the model decides as well as the number. The names become part of the test names and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table,
    StrengthFields,
    ::testing::Values(
        StrengthRow{
            "HyperbolicStrain", MatHyperbolic, "0.002", false, &MaterialTable::GammaRef, 0.002f},
        StrengthRow{"HyperbolicNoStrain", MatHyperbolic, "0", true, &MaterialTable::GammaRef, 0},
        StrengthRow{
            "RambergOsgoodStrength", MatRambergOsgood, "12", true, &MaterialTable::TfRO, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// The confining pressure of the graph (txtSig, with its label) is shown for the standard sand
// curves, which read it, and not for the standard clay curves.
TEST_F(frmMATERIALModels, StandardSandShowsTheConfiningPressureOfTheGraph) {
  // The two models sit in materials 1 and 2 of one window, so comNext has to hide a field that was
  // showing, not merely leave it hidden.
  OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatStdSand;
    m.MTYP[2] = MatStdClay;
  });
  EXPECT_FALSE(Find<QLineEdit>("txtSig")->isHidden());
  EXPECT_FALSE(Find<QLabel>("lblSig")->isHidden());
  // No test data sets this number; 1 is what the field holds when the window opens.
  EXPECT_EQ(Text("txtSig"), QStringLiteral("1"));
  Click("comNext");
  EXPECT_TRUE(Find<QLineEdit>("txtSig")->isHidden());
  EXPECT_TRUE(Find<QLabel>("lblSig")->isHidden());
}

// The four coefficients of type 11 each go into their own field of the working copy.
struct ConfinedTableRow {
  const char* field;
  MaterialValues member;
};

class ConfinedTableFields : public frmMATERIALModels,
                            public ::testing::WithParamInterface<ConfinedTableRow> {};

// The members start at 1, 2, 3 and 4 and the typed 0.75 equals none of them, so a value written to
// the wrong member is seen twice: there, and where it is missing. For txtB the loop expects 1,
// 0.75, 3 and 4.
TEST_P(ConfinedTableFields, TakeTheirOwnValue) {
  auto* material = OpenWith([](MaterialTable& m) {
    m.MTYP[1] = MatTableConfined;
    m.CoefA[1] = 1;
    m.CoefB[1] = 2;
    m.ExpAM[1] = 3;
    m.ExpAN[1] = 4;
  });
  Enter(GetParam().field, QStringLiteral("0.75"));
  const MaterialTable& w = material->workingCopy();
  for (MaterialValues member : {&MaterialTable::CoefA,
                                &MaterialTable::CoefB,
                                &MaterialTable::ExpAM,
                                &MaterialTable::ExpAN}) {
    const float before = member == &MaterialTable::CoefA   ? 1
                         : member == &MaterialTable::CoefB ? 2
                         : member == &MaterialTable::ExpAM ? 3
                                                           : 4;
    EXPECT_FLOAT_EQ((w.*member)[1], member == GetParam().member ? 0.75f : before);
  }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ConfinedTableFields,
                         ::testing::Values(ConfinedTableRow{"txtA", &MaterialTable::CoefA},
                                           ConfinedTableRow{"txtB", &MaterialTable::CoefB},
                                           ConfinedTableRow{"txtAM", &MaterialTable::ExpAM},
                                           ConfinedTableRow{"txtAN", &MaterialTable::ExpAN}),
                         [](const auto& info) { return std::string(info.param.field); });

// Each field of a further model's frame shows its own value under its caption and takes back
// what is typed into it, leaving the model's other values as they were.
struct ModelField {
  const char* edit;
  const char* label;    // nullptr: not checked
  const char* caption;  // UTF-8
  MaterialValues member;
};
// The order of the fields counts: the test derives each starting value from the position in the
// list, 1.5 for the first, 2.5 for the second and so on.
struct ModelFieldsRow {
  const char* name;
  std::int16_t type;
  const char* frame;
  const char* title;  // UTF-8
  std::vector<ModelField> fields;
};

class ModelFieldsOfEachType : public frmMATERIALModels,
                              public ::testing::WithParamInterface<ModelFieldsRow> {};

TEST_P(ModelFieldsOfEachType, ShowTheirValueAndCaptionAndTakeWhatIsTyped) {
  const ModelFieldsRow& row = GetParam();
  // The values are spread over the listed members before the window opens. They all differ, so two
  // fields reading the same member cannot both pass.
  auto* material = OpenWith([&row](MaterialTable& m) {
    m.MTYP[1] = row.type;
    float value = 1.5f;
    for (const ModelField& f : row.fields) {
      (m.*f.member)[1] = value;
      value += 1;
    }
  });
  EXPECT_EQ(Find<QGroupBox>(row.frame)->title(), QString::fromUtf8(row.title));
  float value = 1.5f;
  for (const ModelField& f : row.fields) {
    // Steps of 1 from 1.5 are exact in a float, so widening to double adds no stray digits and the
    // expected text is plainly "1.5" or "2.5".
    EXPECT_EQ(Text(f.edit), QString::number(static_cast<double>(value))) << f.edit;
    if (f.label != nullptr) {
      EXPECT_EQ(Caption(f.label), QString::fromUtf8(f.caption)) << f.label;
    }
    value += 1;
  }
  for (std::size_t k = 0; k < row.fields.size(); ++k) {
    // Typing works on disabled fields too, because Enter sets the text and sends the event
    // directly. The hyperbolic row relies on this: its non-zero reference strain disables txt13
    // and txt14.
    Enter(row.fields[k].edit, QStringLiteral("0.25"));
    const MaterialTable& w = material->workingCopy();
    float before = 1.5f;
    for (std::size_t j = 0; j < row.fields.size(); ++j) {
      // Fields are overwritten in order and not reset, so those up to k hold 0.25 and the later
      // ones their start. With three fields and k = 1 the expected values are 0.25, 0.25 and 3.5.
      const float expected = j <= k ? 0.25f : before;
      EXPECT_FLOAT_EQ((w.*row.fields[j].member)[1], expected) << row.fields[k].edit;
      before += 1;
    }
  }
}

using MT = MaterialTable;
// One widget serves different members depending on the type: txt1 stands for GammaRef,
// PlasticityIndex, D50 or HMaxEq. The PwriClay row starts at txt2 because its first field keeps
// nothing, and YasudaYamaguchi has damping limits of its own, HMinEq13 and HMaxEq13. A new row
// must list a label with its caption, or nullptr.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ModelFieldsOfEachType,
    ::testing::Values(
        ModelFieldsRow{"HD",
                       MatHD,
                       "fraTYP",
                       "HDモデル",
                       {{"txt1", "lbl1", "基準ひずみ", &MT::GammaRef},
                        {"txt2", "lbl2", "最大等価減衰定数(%)", &MT::HMaxEq},
                        {"txt3", "lbl3", "最小等価減衰定数(%)", &MT::HMinEq}}},
        ModelFieldsRow{"Hyperbolic",
                       MatHyperbolic,
                       "fraTYP910",
                       "双曲線モデル",
                       {{"txt11", "lbl11", "基準ひずみ", &MT::GammaRef},
                        {"txt12", "lbl12", "最小の減衰比(%)", &MT::HMinEq},
                        {"txt13", "lbl13", "粘着力", &MT::Cohesion},
                        {"txt14", "lbl14", "内部摩擦角（度）", &MT::FrictionAngle}}},
        ModelFieldsRow{"RambergOsgood",
                       MatRambergOsgood,
                       "fraTYP910",
                       "R-Oモデル",
                       {{"txt11", "lbl11", "せん断強度τf", &MT::TfRO},
                        {"txt12", "lbl12", "最小の減衰比(%)", &MT::HMinEq},
                        {"txt13", "lbl13", "α", &MT::AlphaRO},
                        {"txt14", "lbl14", "β", &MT::BetaRO}}},
        ModelFieldsRow{"Port",
                       MatPort,
                       "fraTYP",
                       "港湾の指針",
                       {{"txt1", "lbl1", "塑性指数", &MT::PlasticityIndex},
                        {"txt2", "lbl2", "静止土圧係数", &MT::K0},
                        {"txt3", "lbl3", "1kgf/cm2を現在の単位系で表した値", &MT::PressureUnit}}},
        ModelFieldsRow{"YasudaYamaguchi",
                       MatYasudaYamaguchi,
                       "fraTYP",
                       "安田･山口の実験式",
                       {{"txt1", "lbl1", "平均粒径(mm)", &MT::D50},
                        {"txt2", "lbl2", "静止土圧係数", &MT::K0},
                        {"txt3", "lbl3", "1kgf/cm2を現在の単位系で表した値", &MT::PressureUnit},
                        {"txt4", "lbl4", "最小等価減衰定数", &MT::HMinEq13},
                        {"txt5", "lbl5", "最大等価減衰定数", &MT::HMaxEq13}}},
        ModelFieldsRow{"PwriClay",
                       MatPwriClay,
                       "fraTYP",
                       "土研の実験式（沖積粘土）",
                       {{"txt2", "lbl2", "静止土圧係数", &MT::K0},
                        {"txt3", "lbl3", "1kgf/cm2を現在の単位系で表した値", &MT::PressureUnit}}},
        ModelFieldsRow{"PwriSand",
                       MatPwriSand,
                       "fraTYP",
                       "土研の実験式（砂）",
                       {{"txt1", "lbl1", "最大減衰定数比(%)", &MT::HMaxEq},
                        {"txt2", "lbl2", "静止土圧係数", &MT::K0},
                        {"txt3", "lbl3", "1kgf/cm2を現在の単位系で表した値", &MT::PressureUnit}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova::testing
