// Both editors keep the designed outer size where their controls fit in it, and grow only in
// height, by what the platform's title bar takes beyond the designed one: the client area is
// the outer size less the frame, and every visible control lies inside it.
#include <functional>

#include "SoilWindowFixture.h"
#include "editors/soil/frmLAYER.h"
#include "editors/soil/frmMATERIAL.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova::testing {
namespace {

struct SizeCase {
  const char* name;
  std::function<QWidget*(ProgramState&, StepProtocol&)> make;
  int outerWidth, outerHeight;  // the designed outer size, twips
  const char* lowestButton;
};

class WindowSize : public SoilWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSize, ClientAreaHoldsEveryVisibleControl) {
  const SizeCase& c = GetParam();
  Open(c.make(state, steps));
  const QSize designed = ClientSizeFromOuterTwips(c.outerWidth, c.outerHeight);
  EXPECT_EQ(window->width(), designed.width());
  EXPECT_GE(window->height(), designed.height());
  const QRect client = window->rect();
  for (const QWidget* child :
       window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || child->objectName() == QStringLiteral("Line1")) continue;
    EXPECT_TRUE(client.contains(child->geometry())) << ToUtf8(child->objectName());
  }
  // Grown by no more than the lowest button needs, with its margin of 120 twips.
  const QWidget* lowest = Find<QWidget>(c.lowestButton);
  EXPECT_EQ(window->height(),
            std::max(designed.height(), lowest->geometry().bottom() + 1 + TwipsToPixels(120)));
}

INSTANTIATE_TEST_SUITE_P(
    Editors,
    WindowSize,
    ::testing::Values(SizeCase{"frmLAYER",
                               [](ProgramState& s, StepProtocol& p) { return new frmLAYER(s, p); },
                               8940,
                               5850,
                               "comClose"},
                      SizeCase{
                          "frmMATERIAL",
                          [](ProgramState& s, StepProtocol& p) { return new frmMATERIAL(s, p); },
                          12300,
                          8685,
                          "comClose"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova::testing
