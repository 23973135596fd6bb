// Start-up: the splash's labels and version line, the minimum time, and the hand-over to the
// main window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>

#include "app/StartApplication.h"
#include "app/frmSplash.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogService.h"
#include "platform/Twips.h"
#include "run/WorkingFolder.h"

namespace grova {
namespace {

TEST(frmSplashTest, LabelsAndVersionLine) {
  frmSplash splash;
  EXPECT_EQ(splash.windowTitle(), QStringLiteral("GROVA-Zude"));
  // The size is given in twips, 1/1440 of an inch, for the window with its frame; the comparison
  // is made in pixels for the area inside it.
  EXPECT_EQ(splash.size(), ClientSizeFromOuterTwips(6540, 3735));
  EXPECT_EQ(splash.versionText(), QStringLiteral("Version 2.00 [Rev.1]"));
  const std::pair<const char*, const char*> labels[] = {
      {"lblProductName(0)", "１次元地盤地震応答解析プログラム"},
      {"lblProductName(1)", "GROVA-Zude"},
      {"lblProductName(2)", ""},
      {"lblPlatform", "Window - 7 / 8.1 / 10"},
      {"lblVersion", "Version 2.00 [Rev.1]"},
  };
  // Labels are found by object name, index in brackets included. The pointer is asserted before
  // use, so a renamed label ends the test with its name in the message.
  for (const auto& [name, caption] : labels) {
    auto* label = splash.findChild<QLabel*>(QString::fromUtf8(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << name;
  }
  auto* version = splash.findChild<QLabel*>(QStringLiteral("lblVersion"));
  EXPECT_EQ(version->x(), TwipsToPixels(2460));
  // QFont::family gives the family that was asked for, not the one the system substituted, so this
  // holds even where the font is not installed.
  EXPECT_EQ(version->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(version->font().bold());
  EXPECT_FALSE(splash.close());  // only the start procedure unloads it
}

TEST(StartApplicationTest, SplashStaysTheMinimumThenTheMainWindowShows) {
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  // Started before the call, so the measured time covers the whole start-up and cannot fall short
  // of the minimum if the splash was held for it.
  QElapsedTimer timer;
  timer.start();
  Application app = StartApplication(std::chrono::milliseconds(300));
  EXPECT_GE(timer.elapsed(), 300);
  ASSERT_NE(app.main, nullptr);
  EXPECT_TRUE(app.main->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
  // The splash may still exist as an object; what matters is that no top-level window of that name
  // is visible.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->objectName() == QStringLiteral("frmSplash") && w->isVisible());
  }
  EXPECT_EQ(app.state->analysisCase().CaseStatus, "00000");
  EXPECT_EQ(app.state->analysisCase().control.ITER0, 20);
  // Every window takes the application icon, set once on the application.
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (int size : {16, 32}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  // Equal cache keys mean the same icon data. A Qt widget without an icon of its own returns that
  // of the application, so an icon set on the window would show up here.
  EXPECT_EQ(app.main->windowIcon().cacheKey(), icon.cacheKey());
}

// The start removes the working folders that killed runs left in the temporary folder.
TEST(StartApplicationTest, WorkingFoldersOfEndedRunsAreRemoved) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const std::string folder = temp.path().toStdString() + "/";
  const QByteArray savedTmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WorkingFolder work;
    std::string error;
    ::_exit(work.Create({}, error) ? 0 : 1);  // ends as a killed run does, its folder left
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::filesystem::create_directory(folder + "other");
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  Application app = StartApplication(std::chrono::milliseconds(0));
  if (savedTmpdir.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", savedTmpdir);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_TRUE(std::filesystem::exists(folder + "other"));
}

// Qt's standard dialogs speak Japanese once the program has started: the file dialog's
// labels and buttons and the print dialog's title.
TEST(StartApplicationTest, StandardDialogsSpeakJapanese) {
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  Application app = StartApplication(std::chrono::milliseconds(0));
  QFileDialog files(nullptr, QString(), QString(), QStringLiteral("*.dat"));
  // Only Qt's own dialog has child labels to look up; a native one would give the test nothing to
  // find.
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setAcceptMode(QFileDialog::AcceptSave);
  auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_NE(lookIn, nullptr);
  // The two comparisons work together. translate returns the source text when it has no
  // translation, so with no Japanese loaded both sides would be "Look in:" and this line would
  // pass; the next one then fails.
  EXPECT_EQ(lookIn->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
  EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
  auto* fileType = files.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
  ASSERT_NE(fileType, nullptr);
  EXPECT_NE(fileType->text(), QStringLiteral("Files of type:"));
  // The print dialog is not built, which would involve the printers of the machine; its texts are
  // looked up directly by context and source text.
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
            QStringLiteral("Print to File (PDF)"));
}

// "終了" → はい with a setting window open ends the program: the event loop returns 0 and no
// window is left on the screen, though the setting window's close box refuses a close.
TEST(StartApplicationTest, EndWithASettingWindowOpenEndsTheProgram) {
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  OverrideProgramFolderForTesting(QString::fromUtf8(GROVA_PROGRAM_DIR));
  Application app = StartApplication(std::chrono::milliseconds(0));
  auto click = [&](const char* name) {
    auto* button = app.main->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  };
  dialogs.QueueSaveFile(root.filePath(QStringLiteral("case1")));
  click("comNew");
  click("comCONTROL");
  QWidget* setting = app.main->OpenWindow(AppWindow::Control);
  ASSERT_NE(setting, nullptr);
  ASSERT_TRUE(setting->isVisible());
  EXPECT_FALSE(setting->close());  // its close box refuses

  QEventLoop loop;
  QMetaObject::invokeMethod(
      &loop,
      [&] {
        app.main->activateWindow();
        dialogs.QueueMessage(MessageReply::Yes);
        click("comEnd");
        // Reached only when the end did not end the loop.
        QMetaObject::invokeMethod(
            &loop, [&] { loop.exit(1); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  EXPECT_EQ(loop.exec(), 0);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
  EXPECT_TRUE(dialogs.AllRepliesUsed());
  OverrideProgramFolderForTesting(QString());
}

}  // namespace
}  // namespace grova
