#include "editors/analysis/RequestRules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "case/SolverFiles.h"

namespace grova {
namespace {

std::string IntegerText(int value) {
  std::array<char, 12> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  static_cast<void>(ec);  // 12 characters hold every int
  return std::string(buffer.data(), end);
}

// A name typed into an output-file box: blank means the dialog's default name.
std::optional<Refusal> CheckOutputName(std::string_view typed,
                                       std::string_view defaultName,
                                       std::string& name) {
  name = TrimFieldBlanks(typed).empty() ? std::string(defaultName) : std::string(typed);
  if (!IsAcceptableRequestFileName(name)) return Refusal{FileNameRefusalText(name), "txtOUTFIL"};
  return std::nullopt;
}

// A count read from a case file, kept within the table it drives.
int TableBound(int count) {
  return std::clamp(count, 0, kMaxRequestEntries);
}

}  // namespace

std::int16_t AdjustSignedLayer(std::int16_t layer, std::int16_t layerCount) {
  if (layer == 0) return 1;
  if (layer > layerCount) return layerCount;
  if (layer < -layerCount) return static_cast<std::int16_t>(-layerCount);
  return layer;
}

bool SignedLayerMissing(std::int16_t layer, std::int16_t layerCount) {
  return layer == 0 || std::abs(layer) > layerCount;
}

std::string RangeRefusalText(std::string_view label, int low, int high) {
  return std::string(label) + "は" + IntegerText(low) + "から" + IntegerText(high) +
         "の範囲で入力して下さい";
}

std::string FileNameRefusalText(std::string_view name) {
  return "「" + ShownName(name) + "」は出力ファイル名に使用できません（" +
         RequestFileNameProblem(name) + "）";
}

// ---- Time histories --------------------------------------------------------------------------

TimeHistoryWorking LoadTimeHistoryWorking(const TimeHistoryRequests& requests) {
  TimeHistoryWorking working;
  working.headerExtra = requests.TimeHeaderExtra;
  working.fileName = requests.TimeFileName[1];
  if (working.fileName.empty()) working.fileName = kDefaultTimeFileName;
  working.rows = FormatLayerList(requests.TimeEntryCount[1], StoredTimeEntries(requests, 1));
  return working;
}

std::optional<Refusal> StoreTimeHistoryRequests(const TimeHistoryWorking& working,
                                                std::int16_t layerCount,
                                                TimeHistoryRequests& requests) {
  const bool anyRow = std::any_of(working.rows.begin(), working.rows.end(), [](const auto& row) {
    return !TrimFieldBlanks(row).empty();
  });
  std::vector<LayerEntry> entries;
  std::string name;
  if (anyRow) {
    for (int k = 1; k <= kLayerListRows; ++k) {
      const LayerListStatus status = ParseLayerList(
          working.rows[k - 1], static_cast<std::int16_t>(k), true, layerCount, entries);
      if (status != LayerListStatus::Ok) {
        return Refusal{std::string(kTooManyTimeEntries), "txtTime(" + IntegerText(k) + ")"};
      }
    }
    if (auto refusal = CheckOutputName(working.fileName, kDefaultTimeFileName, name)) {
      return refusal;
    }
  }

  requests.TimeFileCount = anyRow ? 1 : 0;
  requests.TimeHeaderExtra = working.headerExtra;
  if (anyRow) {
    requests.TimeFileName[1] = name;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      requests.TimeLayer[1][j + 1] = entries[j].layer;
      requests.TimeKind[1][j + 1] = entries[j].kind;
    }
    requests.TimeEntryCount[1] = CompactEntryCount(entries, layerCount);
  }
  // A blank name never reaches the case; whether a file is written is decided by the rows.
  if (TrimFieldBlanks(working.fileName).empty()) requests.TimeFileName[1] = kDefaultTimeFileName;
  if (requests.TimeEntryCount[1] == 0) requests.TimeFileCount = 0;
  return std::nullopt;
}

// ---- Transfer functions ----------------------------------------------------------------------

TransferWorking LoadTransferWorking(TransferRequests& requests, std::int16_t layerCount) {
  if (TrimFieldBlanks(requests.TransferFileName[1]).empty()) {
    requests.TransferFileName[1] = kDefaultTransferFileName;
  }
  TransferWorking working;
  working.headerExtra = requests.TransferHeaderExtra;
  working.fileName = requests.TransferFileName[1];
  working.pairCount = std::min<std::int16_t>(requests.TransferCount[1], kMaxRequestEntries);
  for (int j = 1; j <= TableBound(working.pairCount); ++j) {
    working.target[j] = AdjustSignedLayer(requests.TransferTarget[1][j], layerCount);
    working.base[j] = AdjustSignedLayer(requests.TransferBase[1][j], layerCount);
  }
  return working;
}

std::optional<Refusal> StoreTransferRequests(const TransferWorking& working,
                                             std::int16_t layerCount,
                                             TransferRequests& requests) {
  const int count = TableBound(working.pairCount);
  if (count == 0) {
    requests.TransferFileCount = 0;  // the stored pairs stay for the next opening
    return std::nullopt;
  }
  for (int j = 1; j <= count; ++j) {
    if (SignedLayerMissing(working.target[j], layerCount)) {
      return Refusal{IntegerText(j) + "つ目の対象層の層番号を選択して下さい", ""};
    }
    if (SignedLayerMissing(working.base[j], layerCount)) {
      return Refusal{IntegerText(j) + "つ目の基準層の層番号を選択して下さい", ""};
    }
  }
  std::string name;
  if (auto refusal = CheckOutputName(working.fileName, kDefaultTransferFileName, name)) {
    return refusal;
  }
  requests.TransferFileCount = 1;
  requests.TransferHeaderExtra = working.headerExtra;
  requests.TransferCount[1] = static_cast<std::int16_t>(count);
  requests.TransferFileName[1] = name;
  for (int j = 1; j <= count; ++j) {
    requests.TransferTarget[1][j] = working.target[j];
    requests.TransferBase[1][j] = working.base[j];
  }
  return std::nullopt;
}

// ---- Response spectra ------------------------------------------------------------------------

SpectrumWorking LoadSpectrumWorking(SpectrumRequests& requests, std::int16_t layerCount) {
  if (requests.NDMP == 0) requests.NDMP = 1;
  if (TrimFieldBlanks(requests.SpectrumFileName[1]).empty()) {
    requests.SpectrumFileName[1] = kDefaultSpectrumFileName;
  }
  SpectrumWorking working;
  working.dampingCount = std::min<std::int16_t>(requests.NDMP, kMaxSpectrumDampings);
  working.fileName = requests.SpectrumFileName[1];
  working.spectrumCount = std::min<std::int16_t>(requests.SpectrumCount[1], kMaxRequestEntries);
  for (int j = 1; j <= TableBound(working.spectrumCount); ++j) {
    working.layer[j] = AdjustSignedLayer(requests.SpectrumLayer[1][j], layerCount);
    // A type of 0 gets its default only when the dialog shows that spectrum.
    working.type[j] = requests.ITYP[1][j];
    for (int k = 1; k <= working.dampingCount; ++k) {
      working.damping[j][k - 1] = requests.SpectrumDamping[k][1][j] / 100;
    }
  }
  return working;
}

std::optional<Refusal> StoreSpectrumRequests(const SpectrumWorking& working,
                                             std::int16_t layerCount,
                                             SpectrumRequests& requests) {
  const int count = TableBound(working.spectrumCount);
  const int dampings = std::min<int>(working.dampingCount, kMaxSpectrumDampings);
  std::string name;
  if (count > 0) {
    if (dampings <= 0) return Refusal{"減衰定数の数を入力して下さい", "txtNDMP"};
    for (int j = 1; j <= count; ++j) {
      if (SignedLayerMissing(working.layer[j], layerCount)) {
        return Refusal{IntegerText(j) + "つ目のスペクトルの層番号を選択して下さい", ""};
      }
      for (int k = 0; k < dampings; ++k) {
        const float h = working.damping[j][k];
        if (h >= 1)
          return Refusal{IntegerText(j) + "つ目のスペクトルの減衰定数が1を超えています", ""};
        if (h <= 0) {
          return Refusal{IntegerText(j) + "つ目のスペクトルの減衰定数が0または負の値です", ""};
        }
      }
    }
    if (auto refusal = CheckOutputName(working.fileName, kDefaultSpectrumFileName, name)) {
      return refusal;
    }
  }
  requests.SpectrumFileCount = count > 0 ? 1 : 0;
  requests.NDMP = working.dampingCount;
  if (count > 0) {
    requests.SpectrumCount[1] = static_cast<std::int16_t>(count);
    requests.SpectrumFileName[1] = name;
    for (int j = 1; j <= count; ++j) {
      requests.SpectrumLayer[1][j] = working.layer[j];
      requests.ITYP[1][j] = working.type[j];
      for (int k = 1; k <= dampings; ++k) {
        requests.SpectrumDamping[k][1][j] = working.damping[j][k - 1] * 100;
      }
    }
  }
  return std::nullopt;
}

}  // namespace grova
