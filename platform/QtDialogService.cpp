/*
 * Asks the user through modal Qt dialogs and turns the outcome into the program's own reply codes
 * and kept dialog state. A message box gets its buttons from a table whose order also settles the
 * default and the escape button. The two file pickers differ in their modes only: both load the
 * kept state into a fresh dialog, run it, and write the state back once a file has been accepted.
 * The file list is refitted on the way, with Japanese dates and a name column that fills the spare
 * width.
 */
#include "platform/QtDialogService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>

namespace grova {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonSpec {
  MessageReply reply;
  QString caption;
  QMessageBox::ButtonRole role;
};

// The order carries meaning for Message: the first button becomes the default, the last one the
// answer to Esc. Where the buttons stand on screen follows from their roles and the platform's
// style instead.
std::vector<ButtonSpec> ButtonsOf(MessageButtons buttons) {
  const ButtonSpec ok{MessageReply::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole};
  const ButtonSpec cancel{
      MessageReply::Cancel, QStringLiteral("キャンセル"), QMessageBox::RejectRole};
  const ButtonSpec yes{MessageReply::Yes, QStringLiteral("はい(&Y)"), QMessageBox::YesRole};
  const ButtonSpec no{MessageReply::No, QStringLiteral("いいえ(&N)"), QMessageBox::NoRole};
  const ButtonSpec retry{
      MessageReply::Retry, QStringLiteral("再試行(&R)"), QMessageBox::AcceptRole};
  switch (buttons) {
    case MessageButtons::Ok:
      return {ok};
    case MessageButtons::OkCancel:
      return {ok, cancel};
    case MessageButtons::YesNo:
      return {yes, no};
    case MessageButtons::YesNoCancel:
      return {yes, no, cancel};
    case MessageButtons::RetryCancel:
      return {retry, cancel};
  }
  // Reached by a value outside the enumeration; the list is thus never empty, which Message relies
  // on when it takes the first entry.
  return {ok};
}

// The date column of the file dialog in the program's own (Japanese) locale.
class JapaneseDateColumn : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // QFileSystemModel's columns are name 0, size 1, type 2, date 3.
  static constexpr int kDateColumn = 3;

  // Replaces the displayed text of the date column only; other roles and columns pass through. The
  // index belongs to this proxy, so it must be mapped to the source before the file model is
  // asked.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() == kDateColumn) {
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        return QLocale(QLocale::Japanese, QLocale::Japan)
            .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Sets up the dialog from the kept state: the folder and name to open with, the filters.
void Prepare(QFileDialog& dialog, const FileDialogState& state) {
  SetUpFileColumns(dialog);
  const QStringList filters = QtNameFilters(state.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1, and a kept value may not fit the present list: with three
    // filters, 0 becomes 1 and picks filters[0], 9 becomes 3 and picks filters[2]. The clamp needs
    // a list that is not empty.
    const int index = std::clamp(state.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  const QFileInfo proposed(state.fileName);
  QString folder = state.initialDir;
  QString name = state.fileName;
  // An absolute file name overrides initialDir: "/data/a.acc" opens /data with "a.acc" proposed. A
  // bare name stays as it is and is proposed in initialDir.
  if (!state.fileName.isEmpty() && proposed.isAbsolute()) {
    folder = proposed.absolutePath();
    name = proposed.fileName();
  }
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!name.isEmpty()) dialog.selectFile(name);
  if (!state.dialogTitle.isEmpty()) dialog.setWindowTitle(state.dialogTitle);
}

// Returns false with the state untouched when the dialog is cancelled, so the next opening starts
// from the same values.
bool Run(QFileDialog& dialog, FileDialogState& state) {
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  state.fileName = QFileInfo(files.first()).absoluteFilePath();
  state.fileTitle = QFileInfo(files.first()).fileName();
  const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
  // Back to counting from 1; a filter not found in the list (-1) keeps the former index.
  if (index >= 0) state.filterIndex = static_cast<int>(index) + 1;
  return true;
}

}  // namespace

// Measures the title at the moment of the call, so the title must be set before.
void KeepTitleWhole(QMessageBox& box) {
  // The box sizes itself to its text; a spacer across the bottom of its grid keeps it at least
  // as wide as the title needs.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const int width =
      QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsPixels;
  // rowCount() is one past the last row, so the spacer gets a row of its own, with no height, and
  // spans every column. The grid takes ownership of it.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(),
                0,
                1,
                std::max(1, grid->columnCount()));
}

void SetUpFileColumns(QFileDialog& dialog) {
  dialog.setProxyModel(new JapaneseDateColumn(&dialog));
  // "treeView" is the object name inside Qt's own widget dialog; where no such view is found, the
  // column widths are left alone.
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // The name takes what the size, type and date columns leave of the view.
    QHeaderView* header = view->header();
    // Otherwise the date column, being last, would also stretch and take width from the name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= JapaneseDateColumn::kDateColumn; ++column) {
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
}

MessageReply QtDialogService::Message(QWidget* parent,
                                      const QString& text,
                                      MessageButtons buttons,
                                      MessageIcon icon,
                                      const QString& title) {
  QMessageBox box(ToQtIcon(icon),
                  title.isEmpty() ? ApplicationTitle() : title,
                  text,
                  QMessageBox::NoButton,
                  parent);
  std::vector<std::pair<QAbstractButton*, MessageReply>> added;
  for (const ButtonSpec& shown : ButtonsOf(buttons)) {
    // Buttons with custom captions have no standard code, so each is remembered by its pointer
    // together with its reply.
    QPushButton* button = box.addButton(shown.caption, shown.role);
    added.emplace_back(button, shown.reply);
  }
  KeepTitleWhole(box);
  box.setDefaultButton(static_cast<QPushButton*>(added.front().first));
  // Esc and the close box then answer with the last button: No for YesNo, Cancel for YesNoCancel.
  // A lone button is made the escape button by Qt itself.
  if (added.size() > 1) box.setEscapeButton(added.back().first);
  box.exec();
  for (const auto& [button, reply] : added) {
    if (box.clickedButton() == button) return reply;
  }
  // When no listed button was clicked, the answer is the same as for Esc, or Ok for a box with one
  // button.
  return added.size() > 1 ? added.back().second : MessageReply::Ok;
}

bool QtDialogService::PickOpenFile(QWidget* parent, FileDialogState& state) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  Prepare(dialog, state);
  return Run(dialog, state);
}

bool QtDialogService::PickSaveFile(QWidget* parent, FileDialogState& state) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Lets the user name a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The overwrite question is asked by ChooseSaveFile, in the program's own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  Prepare(dialog, state);
  return Run(dialog, state);
}

bool QtDialogService::ShowPrintDialog(QWidget* parent, QPrinter& printer) {
  // The dialog works on the caller's printer, so the accepted settings are found there afterwards.
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace grova
