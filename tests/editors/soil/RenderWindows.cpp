// Renders both editors with the sample data to PNG files, to look at them as a user would.
// Writes only when GROVA_SOIL_PNG_DIR names a folder.
#include <QComboBox>
#include <QImage>

#include "SoilWindowFixture.h"
#include "editors/soil/frmLAYER.h"
#include "editors/soil/frmMATERIAL.h"

namespace grova::testing {
namespace {

class RenderWindows : public SoilWindowTest {};

TEST_F(RenderWindows, WritesPicturesWhenAsked) {
  const QString folder = qEnvironmentVariable("GROVA_SOIL_PNG_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "GROVA_SOIL_PNG_DIR not set";
  state.analysisCase().control.ITER0 = 20;
  state.analysisCase().materials.NMAT = 4;
  Open(new frmMATERIAL(state, steps));
  Click("comMSample");
  EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/frmMATERIAL.png")));
  Find<QComboBox>("CmbMTYP")->setCurrentIndex(2);
  Q_EMIT Find<QComboBox>("CmbMTYP")->activated(2);
  EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/frmMATERIAL-clay.png")));
  delete window.data();
  Open(new frmLAYER(state, steps));
  Click("comSample");
  Find<QWidget>("MSFlexGrid1")->setFocus();
  EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/frmLAYER.png")));
  delete window.data();
  state.analysisCase().control.ITER0 = 0;
  Open(new frmLAYER(state, steps));
  Click("comSample");
  EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/frmLAYER-linear.png")));
}

}  // namespace
}  // namespace grova::testing
