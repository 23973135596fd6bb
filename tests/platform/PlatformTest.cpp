// The platform layer: twips, the placed controls and fonts, the window base, modeless windows,
// the program folder, the file-dialog filter form and the dialog service's overwrite question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/FormWindow.h"
#include "platform/Hourglass.h"
#include "platform/ModelessWindow.h"
#include "platform/PlacedControls.h"
#include "platform/ProgramFolder.h"
#include "platform/QtDialogService.h"
#include "platform/QtText.h"
#include "platform/ScriptedDialogService.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// One row of the conversion table: a length in twips and the whole pixels it must become.
struct TwipsCase {
  int twips;
  int pixels;
};

class TwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsTest, FifteenTwipsToAPixel) {
  EXPECT_EQ(TwipsToPixels(GetParam().twips), GetParam().pixels);
}

// At 15 twips to a pixel, 6930 / 15 is exactly 462, while 22 / 15 = 1.47 gives 1 and 23 / 15 =
// 1.53 gives 2. The last two rows tell rounding to nearest from truncation, which would give 1 for
// both.
INSTANTIATE_TEST_SUITE_P(Table,
                         TwipsTest,
                         ::testing::Values(TwipsCase{0, 0},
                                           TwipsCase{15, 1},
                                           TwipsCase{1440, 96},  // one inch at 96 dpi
                                           TwipsCase{6930, 462},
                                           TwipsCase{22, 1},    // rounded down below a half
                                           TwipsCase{23, 2}));  // rounded up from a half

TEST(TwipsTest, OuterSizeLosesTheFrame) {
  // In pixels the outer size is 462 by 518. The expected client size is 6 less in width and 30
  // less in height, so a change to either frame allowance shows here.
  EXPECT_EQ(ClientSizeFromOuterTwips(6930, 7770), QSize(456, 488));
}

// Every window builds its controls with one family: named, placed in twips, captions taken as
// UTF-8 or as a QString; a command button is never the default; a label fits its text.
TEST(PlacedControlsTest, NamedAndPlacedInTwips) {
  QDialog parent;  // where a push button would otherwise be a default button
  auto* box = MakeControl<QLineEdit>(&parent, "txtNP", 1500, 120, 600, 300);
  EXPECT_EQ(box->objectName(), QStringLiteral("txtNP"));
  // The four numbers are left, top, width and height, each divided by 15: 1500, 120, 600, 300
  // become 100, 8, 40, 20.
  EXPECT_EQ(box->geometry(), QRect(100, 8, 40, 20));
  // Here the name comes as a QString and the caption as UTF-8 bytes. The four results 1, 2, 3, 4
  // all differ, so two swapped arguments would be noticed.
  auto* check =
      MakeControl<QCheckBox>(&parent, QStringLiteral("chkALL"), "統一する", 15, 30, 45, 60);
  EXPECT_EQ(check->objectName(), QStringLiteral("chkALL"));
  EXPECT_EQ(check->text(), QString::fromUtf8("統一する"));
  EXPECT_EQ(check->geometry(), QRect(1, 2, 3, 4));
  auto* button = MakeButton(&parent, "comOK", "ＯＫ", 150, 150, 1500, 450);
  EXPECT_EQ(button->text(), QString::fromUtf8("ＯＫ"));
  EXPECT_FALSE(button->autoDefault());
  EXPECT_EQ(button->geometry(), QRect(10, 10, 100, 30));
  // A label is given only a position. Its size must equal its own size hint, so a longer caption
  // or another font needs no new numbers.
  auto* label = MakeLabel(&parent, "lblTitle", "層数", 300, 450, QColor(Qt::red));
  EXPECT_EQ(label->objectName(), QStringLiteral("lblTitle"));
  EXPECT_EQ(label->pos(), QPoint(20, 30));
  EXPECT_EQ(label->size(), label->sizeHint());
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
}

struct FontCase {
  const char* design;
  const char* family;
};

class FontMapTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontMapTest, DesignNamesMapToInstalledFonts) {
  EXPECT_EQ(MapFontFamily(QString::fromUtf8(GetParam().design)),
            QString::fromUtf8(GetParam().family));
}

// The keys are written in full-width letters and must match exactly as UTF-8. The last row holds
// the fallback: a family that is not in the map comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Table,
                         FontMapTest,
                         ::testing::Values(FontCase{"ＭＳ ゴシック", "IPAGothic"},
                                           FontCase{"ＭＳ 明朝", "IPAMincho"},
                                           FontCase{"ＭＳ Ｐゴシック", "IPAPGothic"},
                                           FontCase{"Arial", "DejaVu Sans"},
                                           FontCase{"Other", "Other"}));

TEST(FontMapTest, DesignFontCarriesSizeAndWeight) {
  // The size is read back with pointSizeF because 11.25 is fractional and the integer pointSize
  // could not show a lost quarter point.
  const QFont font = DesignFont(GothicName(), 11.25, true);
  EXPECT_EQ(font.family(), QStringLiteral("IPAGothic"));
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 11.25);
  EXPECT_TRUE(font.bold());
}

TEST(NoSpcTest, RemovesHalfWidthBlanks) {
  // Blanks inside the text go as well as those at the ends, so this is more than a trim. The
  // QString and the byte-string overloads must agree on that.
  EXPECT_EQ(NoSpc(QStringLiteral(" Version 2. 00 ")), QStringLiteral("Version2.00"));
  EXPECT_EQ(NoSpc(std::string_view(" 1 2 ")), "12");
  // QChar::isSpace also counts the full-width blank as a space, so a removal built on it would
  // break this case.
  EXPECT_EQ(NoSpc(QStringLiteral("深　度")), QStringLiteral("深　度"));  // full-width stays
}

TEST(FormWindowTest, CloseBoxDoesNothingButTheProgramCloses) {
  FormWindow window(QStringLiteral("w"));
  window.show();
  // QWidget::close returns false when the close event is ignored, and the window then stays
  // visible. CloseByProgram is the way past that refusal.
  EXPECT_FALSE(window.close());  // what the close box asks
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.CloseByProgram());
  EXPECT_FALSE(window.isVisible());
}

TEST(FormWindowTest, CenterFormAndTopLeftPlaceTheWindow) {
  FormWindow window(QStringLiteral("w"));
  window.SetOuterSizeTwips(3000, 1500);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  CenterForm(&window);
  // The tolerance of 2 pixels absorbs the integer halving of the window's size and of the screen
  // area.
  EXPECT_NEAR(window.x() + window.width() / 2, area.center().x(), 2);
  EXPECT_NEAR(window.y() + window.height() / 2, area.center().y(), 2);
  MoveToTopLeft(&window);
  EXPECT_EQ(window.pos(), area.topLeft());
}

TEST(ModelessWindowTest, OneInstanceShownOrRaised) {
  // A QPointer becomes null by itself when its widget is destroyed. That is how ShowOrRaise can
  // tell a window that is still alive from one that must be created again.
  QPointer<QWidget> slot;
  int created = 0;
  // The count proves that the second call reuses the window. Comparing pointers alone would not
  // show a needless extra creation.
  auto create = [&]() -> QWidget* {
    ++created;
    return new FormWindow(QStringLiteral("m"));
  };
  QWidget* first = ShowOrRaise(slot, create);
  QWidget* second = ShowOrRaise(slot, create);
  EXPECT_EQ(first, second);
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(first->isVisible());
  static_cast<FormWindow*>(first)->CloseByProgram();  // deleted on close, later
  // No event loop runs in this test, so the deferred deletion has to be delivered by hand. Without
  // this line the slot would still point to the closed window and the next check would fail.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(slot.isNull());
  QWidget* third = ShowOrRaise(slot, create);
  EXPECT_EQ(created, 2);
  // The third window is closed and its deletion delivered too, so that it does not live on into
  // the tests that follow.
  static_cast<FormWindow*>(third)->CloseByProgram();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HourglassTest, RestoresThePointerOnEveryWayOut) {
  {
    HourglassGuard guard;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  // A null override cursor means that Qt's stack of override cursors is empty, so the guard has
  // popped exactly what it pushed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  try {
    HourglassGuard guard;
    // The exception leaves the block while the guard is alive, so only its destructor can restore
    // the pointer.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgramFolderTest, IsTheCanonicalFolderOfTheExecutable) {
  // After an empty override the folder must come from the executable's own path. Clearing it first
  // keeps an override set elsewhere in the process from deciding the result.
  OverrideProgramFolderForTesting(QString());
  const QString folder = ProgramFolder();
  EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
  // A plain string comparison would fail here: applicationDirPath has no trailing slash, while
  // ProgramFolder ends in one.
  EXPECT_TRUE(SameFolder(folder, QCoreApplication::applicationDirPath()));
}

TEST(ProgramFolderTest, SameFolderComparesCanonicalPaths) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString base = dir.path();
  // The folders must really exist, because Qt gives an empty canonical path for one that does not.
  ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("a/b")));
  // QFile::link takes the target first and the new link's name second, so "link" points to "a".
  ASSERT_TRUE(QFile::link(base + QStringLiteral("/a"), base + QStringLiteral("/link")));
  EXPECT_TRUE(SameFolder(base + QStringLiteral("/a"), base + QStringLiteral("/a/b/..")));
  EXPECT_TRUE(SameFolder(base + QStringLiteral("/a/"), base + QStringLiteral("/link")));
  EXPECT_TRUE(SameFolder(base + QStringLiteral("/a"), base + QStringLiteral("/./a/")));
  EXPECT_FALSE(SameFolder(base + QStringLiteral("/a"), base + QStringLiteral("/a/b")));
  EXPECT_FALSE(SameFolder(QString(), base));
}

TEST(ProgramFolderTest, FileParts) {
  // The folder keeps its final slash, so folder and title joined give the whole path again. The
  // title keeps its extension.
  EXPECT_EQ(FolderOfFile(QStringLiteral("/x/y/case1.dat")), QStringLiteral("/x/y/"));
  EXPECT_EQ(FileTitleOf(QStringLiteral("/x/y/case1.dat")), QStringLiteral("case1.dat"));
  EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/x")), QStringLiteral("/x/"));
  // A separator that is already there is not doubled, so the call may be repeated on its own
  // result.
  EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/x/")), QStringLiteral("/x/"));
}

// One filter string in the bar form and the Qt name filters it must yield, in order.
struct FilterCase {
  const char* filter;
  std::vector<const char*> expected;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, BarFormBecomesQtNameFilters) {
  QStringList expected;
  for (const char* e : GetParam().expected) expected << QString::fromUtf8(e);
  EXPECT_EQ(QtNameFilters(QString::fromUtf8(GetParam().filter)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    FilterTest,
    ::testing::Values(FilterCase{"コントロールファイル (*.dat)|*.dat|",
                                 {"コントロールファイル (*.dat)"}},
                      FilterCase{"コントロールファイル (*.dat)|*.dat|すべてのファイル (*.*)|*.*|",
                                 {"コントロールファイル (*.dat)", "すべてのファイル (*)"}},
                      FilterCase{"全てのファイル|*.*", {"全てのファイル (*)"}},
                      FilterCase{"波形|*.acc;*.txt|", {"波形 (*.acc *.txt)"}},
                      FilterCase{"", {}}));

TEST(DialogServiceTest, ScriptedServiceAnswersAndRecords) {
  ScriptedDialogService dialogs;
  // Installed for this scope, so the free ShowMessage calls below reach the script. It is declared
  // after the service and therefore destroyed before it.
  ScopedDialogService installed(dialogs);
  dialogs.QueueMessage(MessageReply::Yes);
  EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("q"), MessageButtons::YesNo), MessageReply::Yes);
  EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("ok")), MessageReply::Ok);
  // The queue is empty by now. A yes/no question without a scripted reply is answered No and
  // counted as unexpected, whereas a plain OK message needs no script.
  EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("unscripted"), MessageButtons::YesNo),
            MessageReply::No);
  ShowMessage(nullptr,
              QStringLiteral("own"),
              MessageButtons::Ok,
              MessageIcon::None,
              QStringLiteral("波形データが少ない"));
  ASSERT_EQ(dialogs.messages().size(), 4u);
  EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("q"));
  EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("GROVA-Zude"));
  EXPECT_EQ(dialogs.messages()[3].title, QStringLiteral("波形データが少ない"));
  // Only the unscripted yes/no question counts; the two OK messages do not.
  EXPECT_EQ(dialogs.unexpected(), 1);
}

// The message box the user sees: its title, text and buttons; the reply is the button pressed.
struct ShownBox {
  QString title, text;
  QStringList buttons;
};

// `show` blocks in the box's own event loop, so the answer must come from a timer started
// beforehand, which fires inside that loop. `press` must equal a button's text exactly, mnemonic
// included, as in "いいえ(&N)"; otherwise nothing is clicked and `show` does not return.
ShownBox AnswerNextMessageBox(const QString& press, const std::function<MessageReply()>& show) {
  ShownBox seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The box may not be up yet at this tick; the timer keeps running and looks again 10 ms later.
    if (box == nullptr) return;
    poll.stop();
    seen.title = box->windowTitle();
    seen.text = box->text();
    for (QAbstractButton* b : box->buttons()) {
      seen.buttons << b->text();
      // The loop goes on after the click, so the buttons behind the pressed one are recorded too.
      // The click only ends the box's event loop; the box itself lives until `show` continues.
      if (b->text() == press) b->click();
    }
  });
  poll.start();
  show();
  return seen;
}

TEST(DialogServiceTest, QtMessageBoxTitleButtonsAndReply) {
  QtDialogService service;
  // Starts as a value the box is not expected to give, so the final No must come from the pressed
  // button.
  MessageReply reply = MessageReply::Ok;
  ShownBox box = AnswerNextMessageBox(QStringLiteral("いいえ(&N)"), [&] {
    return reply = service.Message(nullptr,
                                   QStringLiteral("解析を終了します．よろしいですか．"),
                                   MessageButtons::YesNo,
                                   MessageIcon::Question,
                                   QString());
  });
  EXPECT_EQ(box.title, QStringLiteral("GROVA-Zude"));
  EXPECT_EQ(box.text, QStringLiteral("解析を終了します．よろしいですか．"));
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
  EXPECT_EQ(reply, MessageReply::No);

  box = AnswerNextMessageBox(QStringLiteral("OK"), [&] {
    return service.Message(nullptr,
                           QStringLiteral("波形データ数を2688に縮小します"),
                           MessageButtons::Ok,
                           MessageIcon::None,
                           QStringLiteral("波形データが少ない"));
  });
  EXPECT_EQ(box.title, QStringLiteral("波形データが少ない"));
  EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
}

TEST(DialogServiceTest, CancelLeavesTheStateAsItWas) {
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  dialogs.QueueCancelFile();
  FileDialogState state;
  state.fileName = QStringLiteral("taven.dat");
  EXPECT_FALSE(ChooseSaveFile(nullptr, state));
  EXPECT_EQ(state.fileName, QStringLiteral("taven.dat"));
  // Shows that the file dialog was really asked: a false result without any dialog would leave the
  // queued cancel unused.
  EXPECT_TRUE(dialogs.AllRepliesUsed());
}

TEST(DialogServiceTest, ExistingFileBringsTheOverwriteQuestion) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("old.dat"));
  QFile file(existing);
  // Opening for writing creates the file. It stays empty, as its mere existence must bring the
  // question.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  // The replies are used in this order: old.dat is chosen, the overwrite question is answered No,
  // then new.dat is chosen. new.dat does not exist, so no second question follows and just one
  // message is recorded.
  dialogs.QueueSaveFile(existing);
  dialogs.QueueMessage(MessageReply::No);  // not this one: the dialog opens again
  dialogs.QueueSaveFile(dir.filePath(QStringLiteral("new.dat")));
  FileDialogState state;
  state.askOverwrite = true;
  ASSERT_TRUE(ChooseSaveFile(nullptr, state));
  EXPECT_EQ(state.fileName, dir.filePath(QStringLiteral("new.dat")));
  EXPECT_EQ(state.fileTitle, QStringLiteral("new.dat"));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, OverwriteQuestion(existing));
  EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNo);
  // The second showing proposed the name chosen the first time.
  EXPECT_EQ(dialogs.fileDialogs()[1].stateOnEntry.fileName, existing);
}

TEST(DialogServiceTest, OverwriteQuestionNamesTheFile) {
  // The question shows only the file's title, without its folder, and the path need not exist to
  // build it.
  EXPECT_EQ(OverwriteQuestion(QStringLiteral("/a/b/case1.dat")),
            QStringLiteral("case1.dat は既に存在します。\n上書きしますか？"));
  EXPECT_EQ(ApplicationTitle(), QStringLiteral("GROVA-Zude"));
}

}  // namespace
}  // namespace grova
