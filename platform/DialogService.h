// Message boxes, the open and save file dialogs and the print dialog, behind one interface.
// Windows call Dialogs(); the program installs the Qt implementation (QtDialogService.h), tests
// install ScriptedDialogService (ScriptedDialogService.h) so no test blocks on a modal dialog.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace grova {

// The title of every message box.
QString ApplicationTitle();  // "GROVA-Zude"

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageReply { Ok, Cancel, Yes, No, Retry };

// The file dialog's properties, kept by the window that owns the dialog from one use to the
// next (an operation that does not set a property finds what the previous one left).
struct FileDialogState {
  QString fileName;           // proposed name on entry; the chosen file (absolute path) on return
  QString fileTitle;          // on return: the chosen name without its folder
  QString initialDir;         // where the dialog opens when fileName carries no folder
  QString filter;             // "desc|pattern|desc|pattern|" (a trailing "|" allowed)
  int filterIndex = 1;        // 1-based; on return the filter the user had chosen
  bool askOverwrite = false;  // save: ask before overwriting an existing file (flag 2)
  QString dialogTitle;        // empty: the platform's own title
};

// "desc|*.dat|desc2|*.*|" as Qt name filters ("desc (*.dat)", "desc2 (*)"); a description that
// already ends in its pattern in parentheses is kept as it stands; "*.*" becomes "*".
QStringList QtNameFilters(const QString& filter);

class DialogService {
 public:
  virtual ~DialogService() = default;

  // A message box with the given buttons; returns the button chosen. Its title is `title`, or
  // the application title "GROVA-Zude" when `title` is empty (every message but a few).
  virtual MessageReply Message(QWidget* parent,
                               const QString& text,
                               MessageButtons buttons = MessageButtons::Ok,
                               MessageIcon icon = MessageIcon::None,
                               const QString& title = QString()) = 0;

  // The open / save dialog. Returns false when cancelled (state then unchanged). On success
  // fileName, fileTitle and filterIndex are set. PickSaveFile does not ask about overwriting:
  // ChooseSaveFile below does, for both implementations alike.
  virtual bool PickOpenFile(QWidget* parent, FileDialogState& state) = 0;
  virtual bool PickSaveFile(QWidget* parent, FileDialogState& state) = 0;

  // The print dialog for `printer` (copies, printer choice). false when cancelled or failed.
  virtual bool ShowPrintDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The service windows use. Never null: the Qt service unless one was installed.
DialogService& Dialogs();
// Installs a service (nullptr: back to the default); returns the one it replaces.
DialogService* InstallDialogService(DialogService* service);

// Installs a service for the lifetime of the guard (tests).
class ScopedDialogService {
 public:
  explicit ScopedDialogService(DialogService& service)
      : previous_(InstallDialogService(&service)) {}
  ~ScopedDialogService() { InstallDialogService(previous_); }
  ScopedDialogService(const ScopedDialogService&) = delete;
  ScopedDialogService& operator=(const ScopedDialogService&) = delete;

 private:
  DialogService* previous_;
};

// Shorthand: Dialogs().Message(...).
MessageReply ShowMessage(QWidget* parent,
                         const QString& text,
                         MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None,
                         const QString& title = QString());

// The open dialog.
bool ChooseOpenFile(QWidget* parent, FileDialogState& state);

// The save dialog; with askOverwrite, an existing chosen file brings the question
// OverwriteQuestion(path) (Yes / No); No shows the dialog again.
bool ChooseSaveFile(QWidget* parent, FileDialogState& state);

// Asks whether the existing file `path` may be overwritten: "<name> は既に存在します。
// 上書きしますか？" with Yes and No. True on Yes. Used by ChooseSaveFile and by callers that
// change the chosen name afterwards (a ".dat" appended).
bool AskOverwrite(QWidget* parent, const QString& path);
QString OverwriteQuestion(const QString& path);

}  // namespace grova
