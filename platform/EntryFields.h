// The entry-field rule shared by every setting window, as one piece each window configures.
//
//  - Getting the focus: EditUndoValue := the field's text (or what the field's remember
//    function stores: a working number, or nothing).
//  - Enter: swallowed; FocusSelectAll on the next field of the window's order (or on the
//    field's own Enter target; or the focus stays, for fields whose Enter keeps the focus).
//  - Esc: swallowed; RestoreFieldText on the field itself.
//  - Arrow keys (unless the window has Enter and Esc only): Up and Down move to the field
//    above / below at once; Left only with the caret at 0 and nothing selected; Right only
//    with the caret at the end of the text. The key itself is not swallowed. Left or Right
//    with text selected only drops the selection (the caret at its start or end).
//  - A move goes only to a field that is enabled and visible (by default it then does not
//    happen at all; a window may ask to go on along its order to the next available field).
//  - Losing the focus to another control of the window: the field's leave function takes the
//    value into the working copy, after the field has handled its focus-out (so a refusal that
//    selects the text again keeps it selected). A window that is merely deactivated, or a popup,
//    takes nothing in, and what the field remembered is given back when the window is active
//    again.
//
// A field is a QLineEdit, an editable QComboBox or another widget; text and selection are
// read through the helpers below, so a non-editable combo box or a button can stand in an
// order too.
//
// Usage in a window's constructor:
//   entry_ = new EntryFieldRule(this);
//   entry_->SetOrder({txtA, txtB, txtC});               // Enter order; last -> as given
//   entry_->SetEnterTarget(txtC, comOK);                 // successor of the last field
//   entry_->SetNeighbours(txtA, {.down = txtB, .right = txtC});
//   entry_->SetLeave(txtA, [this] { work_.value = NumberFromText(...); });
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace grova {

// The one remembered content of the entry field that last got the focus, for the whole
// application. Holds a text, a number (single or 16-bit integer) or nothing.
class EditUndoValue {
 public:
  enum class Kind { Nothing, Text, Single, Int16 };

  void SetText(const QString& text);
  void SetSingle(float value);
  void SetInt16(std::int16_t value);
  void Clear();

  Kind kind() const { return kind_; }
  const QString& text() const { return text_; }
  float single() const { return single_; }
  std::int16_t int16() const { return int16_; }

  // What RestoreFieldText puts back: the text, a number in its shortest text form (at most
  // 7 significant digits), or "" when nothing is remembered.
  QString DisplayText() const;

 private:
  Kind kind_ = Kind::Nothing;
  QString text_;
  float single_ = 0;
  std::int16_t int16_ = 0;
};

// The application's one EditUndoValue.
EditUndoValue& TheEditUndoValue();

// Text and selection of a field, whatever its widget type (QLineEdit, editable QComboBox; other
// widgets have no text and an empty selection).
QString FieldText(const QWidget* field);
void SetFieldText(QWidget* field, const QString& text);
void SelectAllOfField(QWidget* field);
int FieldSelectionStart(const QWidget* field);  // the caret when nothing is selected
int FieldSelectionLength(const QWidget* field);

// RestoreFieldText: text := EditUndoValue's display text, whole text selected; the focus is not
// moved.
void RestoreFieldText(QWidget* field);

// FocusSelectAll: selects the whole text, then gives the field the focus (which runs its focus
// handling, so EditUndoValue then holds this field's content).
void FocusSelectAll(QWidget* field);

// True when the field may receive a move: enabled and visible (with its parents).
bool FieldAvailable(const QWidget* field);

class EntryFieldRule : public QObject {
  Q_OBJECT

 public:
  struct Neighbours {
    QWidget* up = nullptr;
    QWidget* down = nullptr;
    QWidget* left = nullptr;
    QWidget* right = nullptr;
  };

  // What Enter does where the target is not available (disabled or hidden).
  enum class UnavailableTarget {
    Stay,        // no move (most windows)
    SkipToNext,  // go on along the field order to the next available field
  };

  explicit EntryFieldRule(QWidget* window);

  // The window's field order: Enter in field k goes to field k+1. The last field's Enter goes
  // nowhere unless SetEnterTarget names its successor. Every field is watched by the rule.
  void SetOrder(std::initializer_list<QWidget*> fields);
  void SetOrder(const std::vector<QWidget*>& fields);
  // Adds a field that takes part in the rule without being in the order (focus, Esc, arrows).
  void AddField(QWidget* field);

  // The successor of Enter for one field (overrides the order); nullptr: Enter moves nowhere.
  void SetEnterTarget(QWidget* field, QWidget* next);
  // Enter keeps the focus in the field (swallowed; the on-Enter function runs; the text is
  // selected).
  void SetEnterKeepsFocus(QWidget* field, bool keep = true);
  // Runs when Enter is pressed in the field, before the move. Returning false cancels the move
  // (a check refused the value and has put the user back already).
  void SetOnEnter(QWidget* field, std::function<bool()> onEnter);

  void SetNeighbours(QWidget* field, const Neighbours& neighbours);
  // Windows with Enter and Esc only: the arrow keys keep their ordinary caret movement.
  void SetArrowKeysEnabled(bool enabled);
  // Windows whose fields take their values on losing the focus only: Enter, Esc and the arrow
  // keys keep their ordinary meaning (the focus handling and the leave functions still run).
  void SetKeyHandlingEnabled(bool enabled);
  // Keys (Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down) that first make the field's
  // current text the remembered one, before the neighbour rule runs.
  void SetKeysThatRemember(QWidget* field, std::initializer_list<int> keys);

  // What getting the focus remembers; the default stores the field's text. Pass a function
  // that stores a working number (TheEditUndoValue().SetSingle(...)) or clears it.
  void SetRemember(QWidget* field, std::function<void()> remember);
  // Runs when the field loses the focus: the window takes the value into its working copy.
  void SetLeave(QWidget* field, std::function<void()> leave);

  void SetUnavailableTarget(UnavailableTarget rule) { unavailable_ = rule; }

  // The field that Enter in `field` would move to now (nullptr: none), after the availability
  // rule. Exposed for tests and for windows that move by their own buttons.
  QWidget* EnterTargetOf(QWidget* field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Field {
    QPointer<QWidget> widget;
    QPointer<QWidget> next;
    bool hasOwnNext = false;
    bool enterKeepsFocus = false;
    Neighbours neighbours;
    std::vector<int> keysThatRemember;
    std::function<void()> remember;
    std::function<void()> leave;
    std::function<bool()> onEnter;
  };

  Field& Ensure(QWidget* field);
  const Field* Find(const QObject* watched) const;
  void MoveTo(QWidget* target);
  bool HandleKey(Field& field, int key);

  std::deque<Field> fields_;  // a deque: references stay valid while fields are added
  std::vector<QWidget*> order_;
  bool arrowKeys_ = true;
  bool keyHandling_ = true;
  UnavailableTarget unavailable_ = UnavailableTarget::Stay;
  // What the focused field remembered when the window was deactivated.
  std::optional<EditUndoValue> heldWhileInactive_;
};

}  // namespace grova
