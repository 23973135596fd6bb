// The standard dialogs as the user sees them: a short message's box shows its title whole, and
// the file dialog's columns are Japanese and wide enough for what they show.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/DialogService.h"
#include "platform/QtDialogService.h"
#include "platform/QtTranslation.h"

namespace grova {
namespace {

TEST(StandardDialogLayout, ShortMessageShowsItsTitleWhole) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), QString::fromUtf8("解析終了しました"));
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  KeepTitleWhole(box);
  box.show();
  QApplication::processEvents();
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  EXPECT_GE(box.width(),
            QFontMetrics(titleFont).horizontalAdvance(ApplicationTitle()) + kTitleBarButtonsPixels);
}

TEST(StandardDialogLayout, FileColumnsAreJapaneseAndWideEnough) {
  InstallQtJapaneseTranslation();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    QFile file(dir.filePath(QStringLiteral("case.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\r\n");
  }
  QFileDialog dialog(nullptr, QString(), dir.path(), QStringLiteral("*.dat"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  SetUpFileColumns(dialog);
  auto* files = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(files, nullptr);
  QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
  dialog.show();
  // The folder is read on a thread of the model: wait for its signal (not for a time).
  if (files->rowCount(files->index(dir.path())) == 0) {
    ASSERT_TRUE(loaded.wait());
  }
  QApplication::processEvents();
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* shown = view->model();
  QModelIndex row;
  for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r) {
    const QModelIndex name = shown->index(r, 0, view->rootIndex());
    if (shown->data(name).toString() == QStringLiteral("case.dat")) row = name;
  }
  ASSERT_TRUE(row.isValid());
  // The date in Japanese, as the buttons are.
  const QDateTime modified = QFileInfo(dir.filePath(QStringLiteral("case.dat"))).lastModified();
  const QString date = shown->data(row.siblingAtColumn(3)).toString();
  EXPECT_EQ(date,
            QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat));
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
  EXPECT_EQ(shown->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("更新日"));
  // Every column is as wide as what it shows.
  const QFontMetrics metrics(view->font());
  for (int column = 1; column <= 3; ++column) {
    const QString text = shown->data(row.siblingAtColumn(column)).toString();
    EXPECT_GE(view->header()->sectionSize(column), metrics.horizontalAdvance(text))
        << column << ": " << text.toStdString();
  }
}

}  // namespace
}  // namespace grova
