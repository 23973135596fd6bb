// The material editor's pattern button and the scattering-pattern window: the pattern goes back
// to the material it was opened for, only after "Close", and never to the response options.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include "SoilWindowFixture.h"
#include "editors/analysis/frmRESPONSE.h"
#include "editors/analysis/frmSanran.h"
#include "editors/soil/frmMATERIAL.h"

namespace grova::testing {
namespace {

class MaterialPatternHandOver : public SoilWindowTest {
 protected:
  void SetUp() override {
    state.analysisCase().control.ITER0 = 20;
    MaterialTable& m = state.analysisCase().materials;
    m.NMAT = 2;
    m.MSCT[1] = 1;
    m.MSCT[2] = 1;
    m.MaterialScatter[2] = {2, 0.2f, -0.5f, 0, 0, 12, 0, 0.3f};
    material = new frmMATERIAL(state, steps);
    Open(material);
  }
  void TearDown() override {
    if (state.sanranDialog) delete state.sanranDialog.data();
    SoilWindowTest::TearDown();
  }
  QWidget* Dialog() { return state.sanranDialog.data(); }
  template <class T>
  T* InDialog(const char* name) {
    T* found = Dialog()->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void TypeIntoDialog(const char* name, const QString& text) {
    auto* field = InDialog<QLineEdit>(name);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    field->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
  }
  // The window becomes the active one (its activation takes an accepted pattern back).
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
  }

  frmMATERIAL* material = nullptr;
};

TEST_F(MaterialPatternHandOver, AcceptedPatternGoesToTheMaterialItWasOpenedFor) {
  Click("comSanran");
  ASSERT_NE(Dialog(), nullptr);
  // Material 1's type 0 is handed over as type 1, and stays 1 in the working copy.
  EXPECT_TRUE(InDialog<QRadioButton>("optMHTP(1)")->isChecked());
  EXPECT_EQ(material->workingCopy().MaterialScatter[1].MHTP, 1);
  InDialog<QRadioButton>("optMHTP(3)")->setChecked(true);
  TypeIntoDialog("txtCOEFA", QStringLiteral("0.03"));
  TypeIntoDialog("txtFLOW", QStringLiteral("0.4"));
  // The user steps to material 2 while the dialog is open.
  Click("comNext");
  Activate(material);
  EXPECT_EQ(material->workingCopy().MaterialScatter[1].COEFA, 0.0f);  // not accepted yet
  InDialog<QPushButton>("comClose")->click();
  Activate(material);
  const ScatteringPattern& first = material->workingCopy().MaterialScatter[1];
  EXPECT_EQ(first.MHTP, 3);
  EXPECT_EQ(first.COEFA, 0.03f);
  EXPECT_EQ(first.FLOW, 0.4f);
  const ScatteringPattern& second = material->workingCopy().MaterialScatter[2];
  EXPECT_EQ(second.MHTP, 2);
  EXPECT_EQ(second.COEFA, 0.2f);
  EXPECT_FALSE(state.sanran.accepted());
}

TEST_F(MaterialPatternHandOver, CancelledPatternLeavesTheMaterialAsItWas) {
  Click("comNext");
  Click("comSanran");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(InDialog<QRadioButton>("optMHTP(2)")->isChecked());
  TypeIntoDialog("txtHUPER", QStringLiteral("0.9"));
  InDialog<QPushButton>("comCancel")->click();
  Activate(material);
  EXPECT_EQ(material->workingCopy().MaterialScatter[2].HUPER, 0.3f);
}

TEST_F(MaterialPatternHandOver, GroundPatternNeverReachesTheMaterial) {
  state.analysisCase().response.ISCAT = 2;
  auto* response = new frmRESPONSE(state);
  response->setAttribute(Qt::WA_DeleteOnClose, false);
  response->show();
  response->findChild<QPushButton*>(QStringLiteral("comSanran"))->click();
  ASSERT_NE(Dialog(), nullptr);
  // The material editor's button while the dialog is open only brings it to the front; its
  // material's type 0 still becomes 1 in the working copy.
  Click("comSanran");
  EXPECT_EQ(material->workingCopy().MaterialScatter[1].MHTP, 1);
  EXPECT_EQ(state.sanran.caller().material, 0);
  TypeIntoDialog("txtCOEFB", QStringLiteral("-0.8"));
  InDialog<QPushButton>("comClose")->click();
  Activate(material);  // activated first
  EXPECT_EQ(material->workingCopy().MaterialScatter[1].COEFB, 0.0f);
  Activate(response);
  EXPECT_EQ(response->working().GroundScatter.COEFB, -0.8f);
  delete response;
}

// A material editor that closes lets go of the dialog it opened: the response options' button
// then hands its own pattern over, and the dialog shows and returns that one.
TEST_F(MaterialPatternHandOver, DialogLeftOpenByAClosedEditorServesTheNextWindow) {
  Click("comNext");
  Click("comSanran");
  ASSERT_NE(Dialog(), nullptr);
  delete material;
  material = nullptr;
  state.analysisCase().response.ISCAT = 2;
  state.analysisCase().response.GroundScatter = {4, 0.1f, -0.3f, 0.5f, 1, 10, 0.01f, 0.15f};
  auto* response = new frmRESPONSE(state);
  response->setAttribute(Qt::WA_DeleteOnClose, false);
  response->show();
  response->findChild<QPushButton*>(QStringLiteral("comSanran"))->click();
  EXPECT_EQ(state.sanran.caller().material, 0);
  EXPECT_TRUE(InDialog<QRadioButton>("optMHTP(4)")->isChecked());
  EXPECT_EQ(InDialog<QLineEdit>("txtHUPER")->text(), QStringLiteral("0.15"));
  TypeIntoDialog("txtHUPER", QStringLiteral("0.4"));
  InDialog<QPushButton>("comClose")->click();
  Activate(response);
  EXPECT_EQ(response->working().GroundScatter.HUPER, 0.4f);
  EXPECT_EQ(response->working().GroundScatter.COEFB, -0.3f);
  delete response;
}

}  // namespace
}  // namespace grova::testing
