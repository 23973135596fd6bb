// The controls of both soil editors as built for a new case stand where the design puts them:
// each under its name, in its parent, at its place in twips, with its caption or text; and the
// caption that states the layer limit states the limit the editor enforces.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cctype>
#include <ostream>
#include <string>

#include "SoilWindowFixture.h"
#include "editors/soil/frmLAYER.h"
#include "editors/soil/frmMATERIAL.h"
#include "platform/Twips.h"

namespace grova::testing {
namespace {

// The caption of a button, option or frame, the text of a field or a label.
QString ShownText(const QWidget* w) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (const auto* frame = qobject_cast<const QGroupBox*>(w)) return frame->title();
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  return QString();
}

struct PlaceCase {
  const char* name;
  const char* parent;
  const char* className;
  int left, top, width, height;  // twips
  const char* text;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<PlaceCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

class ControlPlaces : public SoilWindowTest, public ::testing::WithParamInterface<PlaceCase> {
 protected:
  // The window as built, not opened. (The list of materials is left out: loading the case
  // already moves it over the grid's cell.)
  void ExpectAtItsPlace(QWidget* built) {
    const PlaceCase& c = GetParam();
    window = built;
    const auto* control = Find<QWidget>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(c.parent));
    EXPECT_STREQ(control->metaObject()->className(), c.className);
    EXPECT_EQ(control->geometry(), TwipsRect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(ShownText(control), QString::fromUtf8(c.text));
  }
};

class LayerControlPlaces : public ControlPlaces {};
class MaterialControlPlaces : public ControlPlaces {};

TEST_P(LayerControlPlaces, StandAtTheirDesignedPlace) {
  ExpectAtItsPlace(new frmLAYER(state, steps));
}

TEST_P(MaterialControlPlaces, StandAtTheirDesignedPlace) {
  ExpectAtItsPlace(new frmMATERIAL(state, steps));
}

INSTANTIATE_TEST_SUITE_P(
    frmLAYER,
    LayerControlPlaces,
    ::testing::Values(PlaceCase{"Line1", "frmLAYER", "QFrame", 0, 0, 14460, 15, ""},
                      PlaceCase{"txtNlay", "frmLAYER", "QLineEdit", 780, 390, 1185, 285, "2"},
                      PlaceCase{"txtWlay", "frmLAYER", "QLineEdit", 3615, 390, 1185, 285, "0"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    frmMATERIAL,
    MaterialControlPlaces,
    ::testing::Values(
        PlaceCase{"txtNMAT", "frmMATERIAL", "QLineEdit", 390, 450, 885, 285, "1"},
        PlaceCase{"fraMATERIAL",
                  "frmMATERIAL",
                  "QGroupBox",
                  480,
                  960,
                  11295,
                  6690,
                  "    つ目の材料特性データ"},
        PlaceCase{"txtCNAM", "fraMATERIAL", "QLineEdit", 360, 600, 2235, 285, ""},
        PlaceCase{"CmbMTYP", "fraMATERIAL", "QComboBox", 3000, 600, 3075, 300, ""},
        PlaceCase{"txtNTAB", "fraMATERIAL", "QLineEdit", 600, 1320, 885, 285, "20"},
        PlaceCase{"txtDMP", "fraMATERIAL", "QLineEdit", 2640, 1320, 885, 285, "0"},
        PlaceCase{"optMSCT(0)", "fraMSCT", "QRadioButton", 240, 360, 2760, 300, "考慮しない"},
        PlaceCase{
            "optMSCT(2)", "fraMSCT", "QRadioButton", 240, 1080, 2760, 300, "RESPONSEの定数を使用"},
        PlaceCase{"txtSig", "Frame1", "QLineEdit", 240, 720, 1650, 270, "1"}),
    CaseName);

class LimitCaptions : public SoilWindowTest {};

TEST_F(LimitCaptions, LayerCountStatesTheLayerLimit) {
  Open(new frmLAYER(state, steps));
  EXPECT_EQ(Find<QLabel>("lblLabel(0)")->text(), QStringLiteral("層数（≦100）"));
}

}  // namespace
}  // namespace grova::testing
