// What the analysis setting windows share: the fixed window with its font and place, the
// entry-field rule, the family that builds controls placed in twips and named as the
// window's design names them (platform/PlacedControls.h), refusals shown in a message box, and the
// closing rule (a window that closes without storing says "設定値を更新しないで閉じます").
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "editors/analysis/InputWaveRules.h"
#include "platform/EntryFields.h"
#include "platform/FormWindow.h"
#include "platform/PlacedControls.h"

namespace grova {

class SettingWindow : public FormWindow {
  Q_OBJECT

 public:
  // `clientSize`: the client area in pixels (TwipsSize of the design's client area, or
  // ClientSizeFromOuterTwips of its outer size). `saysWhenNotStored`: closing without storing
  // shows "設定値を更新しないで閉じます".
  SettingWindow(const QString& caption,
                QSize clientSize,
                bool saysWhenNotStored,
                QWidget* parent = nullptr);
  ~SettingWindow() override;

  bool editAccepted() const { return editAccepted_; }

  // Runs the leave handling of the entry field that has the focus, as a click on a button
  // would by taking the focus (a button clicked from code or by keyboard leaves it in place).
  void CommitFocusedField();

 protected:
  void closeEvent(QCloseEvent* event) override;

  // Centres the window, then moves it to the top-left corner of the screen. The client area
  // first grows where a visible control would stand beyond it (the design's window frame was
  // thinner than this platform's).
  void PlaceAtTopLeft();

  // The accept button stored the working copy: close without the message.
  void CloseAccepted();

  // A text box placed in twips (platform/PlacedControls.h builds the other controls) that
  // takes part in the entry-field rule.
  QLineEdit* AddField(QWidget* parent, const QString& name, int l, int t, int w, int h);

  // The field takes part in the entry-field rule; `leave` takes its value when it loses the
  // focus (and when CommitFocusedField runs while it has the focus).
  void SetLeave(QWidget* field, std::function<void()> leave);

  // Shows the refusal's message; the field it names gets the focus with its text selected.
  void ShowRefusal(const Refusal& refusal);
  // Shows a message (OK button) without moving the focus.
  void Say(std::string_view message);

  // A field that must hold a number: its number when the text (blanks removed) is one. An
  // empty text reads as `emptyMeans` where the field gives it a meaning. Otherwise the refusal
  // "<label>は数値で入力して下さい" is shown, the field shows `currentText` again and nullopt
  // is returned.
  std::optional<double> TakeNumber(QLineEdit* field,
                                   std::string_view label,
                                   const QString& currentText,
                                   std::optional<double> emptyMeans = std::nullopt);

  // TakeNumber for a field stored as a single: a number beyond the single's range is refused
  // with "<label>の値が範囲を超えています" in the same way.
  std::optional<float> TakeSingle(QLineEdit* field,
                                  std::string_view label,
                                  const QString& currentText,
                                  std::optional<double> emptyMeans = std::nullopt);

  // A count field: the whole-number part (floor; or rounding with halves to even) of the
  // field's number when it lies in [low, high]; otherwise (a text that is no number too) the
  // refusal is shown, the field shows `current` again and nullopt is returned.
  std::optional<long long> TakeCount(QLineEdit* field,
                                     bool rounded,
                                     long long low,
                                     long long high,
                                     const std::string& refusalText,
                                     const QString& currentText);

  EntryFieldRule* entry_ = nullptr;
  bool editAccepted_ = false;

 private:
  bool saysWhenNotStored_;
  QHash<QWidget*, std::function<void()>> leaves_;
};

// The number a field's text reads as (the number-reading rule).
double FieldNumber(const QLineEdit* field);
// The number of a field whose whole text (blanks removed) is one; nullopt for any other text,
// an empty one included.
std::optional<double> WholeFieldNumber(const QLineEdit* field);
// "<label>は数値で入力して下さい"
std::string NotANumberRefusalText(std::string_view label);
// The shortest number form of a single, as an entry field shows it.
QString ShortestText(float value);

}  // namespace grova
