// The material editor (step 2 of the main window): the strain-dependent materials one at a
// time, with the strain table in a grid with a floating entry box, the G/G0 and damping graph
// against log strain, the copy from the previous material and the sample data. It edits a
// working copy of MaterialTable (dampings as fractions); "Close" checks it, stores it into the
// case and marks step 2 done; "Cancel" discards it.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/EntryFields.h"
#include "platform/FlexGrid.h"
#include "platform/FormWindow.h"
#include "plot/PlotCanvasBackends.h"
#include "state/ProgramState.h"
#include "state/StepProtocol.h"

namespace grova {

class frmMATERIAL : public FormWindow {
  Q_OBJECT

 public:
  frmMATERIAL(ProgramState& state, StepProtocol& steps, QWidget* parent = nullptr);
  ~frmMATERIAL() override;

  const MaterialTable& workingCopy() const { return *work_; }
  int currentMaterial() const { return currentMaterial_; }
  bool strainCellArmed() const { return strainCellArmed_; }

  // Shows CurrentMaterial in every control and redraws the graph.
  void ShowMaterial();
  // Gives the frame's caption the blanks the material's number needs in front of it.
  void FitCaptionToNumber();
  // Draws the graph of CurrentMaterial ("表示").
  void PlotMaterialGraph();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGraphLabels(QWidget* frame);
  void PlaceEntryBox();
  bool EntryBoxKey(int key);
  void StoreCell(int row, int col);
  void LayoutStrainGrid();
  void TakeInPointCount();
  // A field whose text is not a number: its stored value shown again, the message, the text
  // selected for typing over.
  void RefuseNotANumber(QLineEdit* field, const QString& oldText, std::string_view message);
  void ChooseType(int index);
  void Scrolled();
  void Close();
  void Cancel();
  void LoadSamples();
  void LoadSampleTable();
  void BuildFurtherModelFields(QWidget* frame);
  void ShowModelFields(std::int16_t type);
  // The frame of a further model (0 fraTYP, 1 fraTYP910, 2 fraTYP5), its fields in order and
  // their labels (fraTYP5 has none).
  struct ModelFrameWidgets {
    QGroupBox* frame = nullptr;
    std::array<QLineEdit*, 5> edits{};
    std::array<QLabel*, 5> labels{};
    int count = 0;
  };
  ModelFrameWidgets WidgetsOfModelFrame(int frame) const;
  void SelectScatteringOption(std::int16_t code);
  void ShowPressureExponent();
  void HandOverScatteringPattern();
  void TakeBackScatteringPattern();

  ProgramState& state_;
  StepProtocol& steps_;
  // This window's id for the pattern hand-over (SanranExchange).
  std::uint64_t sanranCaller_ = 0;
  std::unique_ptr<MaterialTable> work_;
  int currentMaterial_ = 1;
  bool materialsValidated_ = false;
  int strainCellRow_ = 1;
  int strainCellCol_ = 1;
  bool strainCellArmed_ = false;
  bool takingIn_ = false;

  EntryFieldRule* entry_ = nullptr;
  QLineEdit* txtNMAT_ = nullptr;
  QLineEdit* txtCNAM_ = nullptr;
  QComboBox* CmbMTYP_ = nullptr;
  QLabel* lblNTAB_ = nullptr;
  QLineEdit* txtNTAB_ = nullptr;
  QLabel* lblDMP_ = nullptr;
  QLineEdit* txtDMP_ = nullptr;
  QLabel* lblHizumi_ = nullptr;
  QLabel* lbliMat_ = nullptr;
  QPushButton* comSame_ = nullptr;
  QPushButton* comSample_ = nullptr;
  FlexGrid* grid_ = nullptr;
  GridEntryBox* txtGridData_ = nullptr;
  PlotPicture* picFig_ = nullptr;
  // The further models' fields (below the visible part of the frame, or hidden).
  QGroupBox* frame1_ = nullptr;
  QLabel* lblSig_ = nullptr;
  QLineEdit* txtSig_ = nullptr;
  QLabel* lblAlphaRO_ = nullptr;
  QLabel* lblBetaRO_ = nullptr;
  QLabel* lblTfRO_ = nullptr;
  QGroupBox* fraParameter_ = nullptr;
  QLineEdit* txtGMAX_ = nullptr;
  QLineEdit* txtVS_ = nullptr;
  QLineEdit* txtROW_ = nullptr;
  QLineEdit* txtALPHA_ = nullptr;
  QLineEdit* txtHSCAT_ = nullptr;
  QLineEdit* txtHVOGT_ = nullptr;
  QLineEdit* txtSIGM0_ = nullptr;
  QLineEdit* txtGMXPWR_ = nullptr;
  QLabel* lblGMXPWR_ = nullptr;
  QLineEdit* txtHMIN_ = nullptr;
  QLineEdit* txtHDMPF_ = nullptr;
  QGroupBox* fraMSCT_ = nullptr;
  QRadioButton* optMSCT_[3] = {};
  QPushButton* comSanran_ = nullptr;
  QGroupBox* fraTYP_ = nullptr;
  QLineEdit* txtTyp_[5] = {};  // txt1 .. txt5
  QLabel* lblTyp_[5] = {};
  QGroupBox* fraTYP910_ = nullptr;
  QLineEdit* txt910_[4] = {};  // txt11 .. txt14
  QLabel* lbl910_[4] = {};
  QGroupBox* fraTYP5_ = nullptr;
  QLineEdit* txtA_ = nullptr;
  QLineEdit* txtAM_ = nullptr;
  QLineEdit* txtB_ = nullptr;
  QLineEdit* txtAN_ = nullptr;
  // What a field of the further models does when it loses the focus.
  std::map<QObject*, std::function<void()>> leaveActions_;
};

}  // namespace grova
