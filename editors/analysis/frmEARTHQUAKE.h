// The input-wave window of step 4: the acceleration record's file, header lines and read
// format, its point count and time step, the points and highest frequency computed, the input
// layer, the kind of wave and its scaling. The preview reads the file as described and draws
// it; the accept insists on a successful preview since the last change of the file, header
// count, format, count or time step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "case/AnalysisCase.h"
#include "editors/analysis/SettingWindow.h"
#include "platform/DialogService.h"
#include "state/StepProtocol.h"
#include "wave/WaveFile.h"

namespace grova {

class PlotCanvas;
class PlotPicture;

class frmEARTHQUAKE : public SettingWindow {
  Q_OBJECT

 public:
  // The working copy held while the window is open. Amplitudes in gal, as entered.
  struct Working {
    std::int32_t NACC = 0;
    std::int32_t NT1 = 0;
    float DT = 0;
    float CUTFQ = 0;
    std::int16_t NSKP = 0;
    std::int16_t LIPT = 0;
    std::int16_t LTYP = 0;
    float targetMaximum = 0;
    float multiplier = 0;
    std::string EQNUM, LDTTL, FORMT;
    std::int16_t NSKP2 = 0;
    std::string LDTTL2, FORMT2;
    std::string waveFolder;  // ends in the separator, or empty
  };

  frmEARTHQUAKE(AnalysisCase& analysisCase,
                CasePaths& paths,
                StepProtocol& steps,
                QWidget* parent = nullptr);

  // comWView "波形表示": reads the file and draws it. True when the preview succeeded.
  bool Preview();
  // comSampl "Sample Data".
  void SampleData();
  // comWaveFile "波形ファイルを指定する".
  void ChooseWaveFile();
  // comClose "設定して閉じる": the checks, the preview when needed, store, step 4 done.
  void Accept();
  // comCancel "設定しないで閉じる".
  void Cancel();

  const Working& working() const { return work_; }
  bool wavePreviewed() const { return wavePreviewed_; }
  const std::string& waveFilePath() const { return waveFilePath_; }
  const WaveReadResult& previewRead() const { return read_; }
  // Draws the last successful preview on another canvas (tests, pictures). False when there is
  // none.
  bool DrawPreview(PlotCanvas& canvas) const;

 private:
  void BuildControls();
  void SetUpEntryFields();
  void ShowWorkingCopy();
  void FillLayerList();
  void SelectComponent(int index);  // optIMULT Click
  void ShowComponentFields();
  void InvalidatePreview();

  // The selected component's file name, header count and format.
  std::string& ComponentFileName();
  std::int16_t& ComponentHeaderLines();
  std::string& ComponentFormat();

  AnalysisCase& case_;
  CasePaths& paths_;
  StepProtocol& steps_;
  Working work_;
  std::string waveFilePath_;
  int waveComponent_ = 1;
  bool wavePreviewed_ = false;
  bool hasPreview_ = false;
  WaveReadResult read_;  // the buffer of the last preview; each read starts afresh
  FileDialogState waveDialog_;

  QLineEdit* txtEQNUM = nullptr;
  QLineEdit* txtNACC = nullptr;
  QLineEdit* txtNT1 = nullptr;
  QLineEdit* txtDT = nullptr;
  QLineEdit* txtCUTFQ = nullptr;
  QLineEdit* txtEQMULT = nullptr;
  QLineEdit* txtEQMAX = nullptr;
  QLineEdit* txtLDTTL = nullptr;
  QLineEdit* txtNSKP = nullptr;
  QLineEdit* txtFORMT = nullptr;
  QComboBox* cmbLIPT = nullptr;
  std::array<QRadioButton*, 5> optLTYP{};   // [1..4]
  std::array<QRadioButton*, 2> optIMULT{};  // [0..1], invisible
  PlotPicture* picWave = nullptr;
};

}  // namespace grova
