#include "editors/analysis/RequestRules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "case/NumberText.h"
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
  // The chosen name goes into `name` even when it is refused, so callers pass a local and copy it
  // to the case only after all checks. Trimming serves the blank test alone: a name typed with a
  // leading blank is checked and kept with that blank.
  name = TrimFieldBlanks(typed).empty() ? std::string(defaultName) : std::string(typed);
  if (!IsAcceptableRequestFileName(name)) return Refusal{FileNameRefusalText(name), "txtOUTFIL"};
  return std::nullopt;
}

// A count read from a case file, kept within the table it drives.
int TableBound(int count) {
  // A negative count gives 0 and so an empty loop, and a count above the limit stops at the last
  // entry; a loop from 1 to the result stays inside the table.
  return std::clamp(count, 0, kMaxRequestEntries);
}

}  // namespace

std::int16_t AdjustSignedLayer(std::int16_t layer, std::int16_t layerCount) {
  // With 8 layers, 0 becomes 1, 12 becomes 8, -12 becomes -8 and -3 stays: the clamp keeps the
  // sign.
  if (layer == 0) return 1;
  if (layer > layerCount) return layerCount;
  if (layer < -layerCount) return static_cast<std::int16_t>(-layerCount);
  return layer;
}

bool SignedLayerMissing(std::int16_t layer, std::int16_t layerCount) {
  // std::abs works on the value promoted to int, so even -32768 gets a positive magnitude and
  // compares correctly with layerCount.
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
  // Rows of blanks count as empty. Without a filled row neither the rows nor the name is checked,
  // so an unusable name cannot keep the user from switching the output off.
  const bool anyRow = std::any_of(working.rows.begin(), working.rows.end(), [](const auto& row) {
    return !TrimFieldBlanks(row).empty();
  });
  std::vector<LayerEntry> entries;
  std::string name;
  if (anyRow) {
    for (int k = 1; k <= kLayerListRows; ++k) {
      // All rows collect into the one entries vector, so the limit of 100 applies to the kinds
      // together; the row number k is passed as the kind of that row's layers.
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
  // With no filled row the stored entries and their count stay in the case; a TimeFileCount of 0
  // is what switches the file off.
  if (anyRow) {
    requests.TimeFileName[1] = name;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      requests.TimeLayer[1][j + 1] = entries[j].layer;
      requests.TimeKind[1][j + 1] = entries[j].kind;
    }
    // The count may differ from entries.size(), because it can also stand for all layers; take the
    // number of entries from the vector, not from this field.
    requests.TimeEntryCount[1] = CompactEntryCount(entries, layerCount);
  }
  // A blank name never reaches the case; whether a file is written is decided by the rows.
  if (TrimFieldBlanks(working.fileName).empty()) requests.TimeFileName[1] = kDefaultTimeFileName;
  // Filled rows that come out with a count of 0 take back the 1 set above, so no file is requested
  // without entries.
  if (requests.TimeEntryCount[1] == 0) requests.TimeFileCount = 0;
  return std::nullopt;
}

// ---- Transfer functions ----------------------------------------------------------------------

TransferWorking LoadTransferWorking(TransferRequests& requests, std::int16_t layerCount) {
  // Unlike the time-history loader, this one changes the case itself: the default name stays there
  // even if the dialog never stores anything.
  if (TrimFieldBlanks(requests.TransferFileName[1]).empty()) {
    requests.TransferFileName[1] = kDefaultTransferFileName;
  }
  TransferWorking working;
  working.headerExtra = requests.TransferHeaderExtra;
  working.fileName = requests.TransferFileName[1];
  // Only the upper end is limited here. A negative stored count stays in pairCount, and TableBound
  // turns it into an empty loop.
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
  // Leaving here also skips the name check and keeps the stored name and header setting, so edits
  // to those are dropped when no pair is left.
  if (count == 0) {
    requests.TransferFileCount = 0;  // the stored pairs stay for the next opening
    return std::nullopt;
  }
  for (int j = 1; j <= count; ++j) {
    // Pairs are checked in order, target before base, so the message names the first gap: if pair
    // 3 is the first with a base of 0, the text starts with "3つ目の基準層". The empty focus name means
    // that no field is selected afterwards.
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
  // Nothing can refuse from here on. Pairs beyond count keep their old values in the table and are
  // ruled out only by TransferCount.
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
  // Both defaults are written to the case, not just to the copy, so they remain even when the
  // dialog is closed without storing.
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
      // The case holds damping in per cent and the copy as a fraction: 5 becomes 0.05. The indexes
      // also turn round, from [damping][file][spectrum] counted from 1 to [spectrum][damping] with
      // damping counted from 0.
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
    // Tested before the spectra, because with no dampings the inner loop would not run and spectra
    // without a single ratio would pass.
    if (dampings <= 0) return Refusal{"減衰定数の数を入力して下さい", "txtNDMP"};
    for (int j = 1; j <= count; ++j) {
      if (SignedLayerMissing(working.layer[j], layerCount)) {
        return Refusal{IntegerText(j) + "つ目のスペクトルの層番号を選択して下さい", ""};
      }
      for (int k = 0; k < dampings; ++k) {
        const float h = working.damping[j][k];
        // The ends are refused as well: 0.05 passes, while exactly 1 stops here and exactly 0
        // stops at the next test. A user thinking in per cent who enters 5 is caught here too.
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
  // The file count and NDMP are stored even when no spectrum is left; the spectra, their count and
  // the file name then keep their stored values.
  requests.SpectrumFileCount = count > 0 ? 1 : 0;
  requests.NDMP = working.dampingCount;
  if (count > 0) {
    requests.SpectrumCount[1] = static_cast<std::int16_t>(count);
    requests.SpectrumFileName[1] = name;
    for (int j = 1; j <= count; ++j) {
      requests.SpectrumLayer[1][j] = working.layer[j];
      requests.ITYP[1][j] = working.type[j];
      for (int k = 1; k <= dampings; ++k) {
        // The inverse of the loader's step: working.damping[2][0] of 0.05 goes to
        // SpectrumDamping[1][1][2] as 5.
        requests.SpectrumDamping[k][1][j] = working.damping[j][k - 1] * 100;
      }
    }
  }
  return std::nullopt;
}

// ---- Fourier spectra -------------------------------------------------------------------------

namespace {

const std::string kTooManyFourierEntries =
    "フーリエスペクトルを出力する層の数が" + std::to_string(kMaxRequestEntries) + "を超えています";
constexpr std::string_view kFourierLayerTooLarge =
    "フーリエスペクトルを出力する層番号が32767を超えています";
const std::string kTooManyFreqPropEntries =
    "周波数表示する層の数が" + std::to_string(kMaxRequestEntries) + "を超えています";
constexpr std::string_view kFreqPropLayerTooLarge = "周波数表示する層番号が32767を超えています";

// "<file>つ目の出力ファイルの<text>": the messages of the windows that edit several files.
std::string OfFile(int file, std::string_view text) {
  return IntegerText(file) + "つ目の出力ファイルの" + std::string(text);
}

bool SameFileName(std::string_view a, std::string_view b) {
  // Folds only the ASCII letters, 'A' + 32 being 'a'. The bytes of Japanese characters in a name
  // lie outside that range and must match exactly.
  auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; };
  // The sizes are compared first because std::equal is given no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// Whether a time-history, transfer-function or spectrum file of the case has the name.
bool OtherRequestWrites(const AnalysisCase& c, std::string_view name) {
  const TimeHistoryRequests& t = c.timeRequests;
  // Only the files counted are compared, here and in the two loops below. With a TimeFileCount of
  // 0, "time.out" is free for another output even though the name is still stored.
  for (int f = 1; f <= std::clamp<int>(t.TimeFileCount, 0, kMaxRequestFiles); ++f) {
    if (SameFileName(t.TimeFileName[f], name)) return true;
  }
  const TransferRequests& a = c.transferRequests;
  for (int f = 1; f <= std::clamp<int>(a.TransferFileCount, 0, kMaxRequestFiles); ++f) {
    if (SameFileName(a.TransferFileName[f], name)) return true;
  }
  const SpectrumRequests& s = c.spectrumRequests;
  for (int f = 1; f <= std::clamp<int>(s.SpectrumFileCount, 0, kMaxRequestFiles); ++f) {
    if (SameFileName(s.SpectrumFileName[f], name)) return true;
  }
  return false;
}

// The pre-run check's words for the same fault.
std::string NameTakenText(std::string_view name) {
  return "出力ファイル名「" + ShownName(name) + "」が重複しています";
}

std::vector<LayerEntry> StoredFourierEntries(const FourierRequests& r, int file) {
  std::vector<LayerEntry> entries;
  // A negative count yields an empty list here; callers that need its meaning must read
  // FourierEntryCount itself.
  const int n = std::clamp<int>(r.FourierEntryCount[file], 0, kMaxRequestEntries);
  for (int j = 1; j <= n; ++j) entries.push_back({r.FourierLayer[file][j], r.FourierKind[file][j]});
  return entries;
}

}  // namespace

std::string DefaultFourierFileName(int file) {
  return file <= 1 ? std::string("fourie.out") : "fourie" + IntegerText(file) + ".out";
}

FourierWorking LoadFourierWorking(const FourierRequests& requests) {
  FourierWorking working;
  working.fileCount =
      static_cast<std::int16_t>(std::clamp<int>(requests.FourierFileCount, 0, kMaxRequestFiles));
  working.band = requests.NBAND;
  // Runs over all file numbers, not just those counted, so a file added in the window already has
  // its own default name.
  for (int f = 1; f <= kMaxRequestFiles; ++f) {
    const bool stored = f <= working.fileCount;
    working.fileName[f] = stored && !TrimFieldBlanks(requests.FourierFileName[f]).empty()
                              ? requests.FourierFileName[f]
                              : DefaultFourierFileName(f);
    if (stored) {
      // The raw count goes along with the entries because a negative one leaves the entry list
      // empty, and only the count still tells it from a file without layers.
      working.rows[f] =
          FormatLayerList(requests.FourierEntryCount[f], StoredFourierEntries(requests, f));
    }
  }
  return working;
}

std::optional<Refusal> StoreFourierRequests(const FourierWorking& working,
                                            AnalysisCase& analysisCase,
                                            int& refusedFile) {
  const int count = std::clamp<int>(working.fileCount, 0, kMaxRequestFiles);
  const std::int16_t layerCount = analysisCase.profile.NLAY;
  Numbered<std::vector<LayerEntry>, kMaxRequestFiles> entries{};
  Numbered<std::string, kMaxRequestFiles> names{};
  for (int f = 1; f <= count; ++f) {
    // Set before the checks of each file, so any return below leaves the right number. After
    // success it holds the last file checked, or is untouched when there are none, so read it only
    // after a refusal.
    refusedFile = f;
    for (int k = 1; k <= kLayerListRows; ++k) {
      // Each file has its own entry vector, shared by its rows: the limit of 100 is counted per
      // file, not over the whole window. The false lifts the layer limit, so layers beyond
      // layerCount are kept.
      const LayerListStatus status = ParseLayerList(
          working.rows[f][k - 1], static_cast<std::int16_t>(k), false, layerCount, entries[f]);
      if (status != LayerListStatus::Ok) {
        const std::string_view text = status == LayerListStatus::TooManyEntries
                                          ? kTooManyFourierEntries
                                          : kFourierLayerTooLarge;
        return Refusal{OfFile(f, text), "txtTime(" + IntegerText(k) + ")"};
      }
    }
    // The run checks the name of every file counted, also of one without entries, and refuses
    // a name that two outputs share: refused here, where it can be mended.
    if (auto refusal = CheckOutputName(working.fileName[f], DefaultFourierFileName(f), names[f])) {
      return refusal;
    }
    // Compares with the requests now stored in the case, so edits in another dialog that are not
    // stored yet do not count.
    bool taken = OtherRequestWrites(analysisCase, names[f]);
    // Comparing with earlier files is enough, since a later file is compared with this one on its
    // own turn. If files 1 and 3 share a name, file 3 is the one refused.
    for (int g = 1; g < f && !taken; ++g) taken = SameFileName(names[g], names[f]);
    if (taken) return Refusal{NameTakenText(names[f]), "txtOUTFIL"};
  }

  // Writing starts only after the last file has passed; a refusal of file 3 must not leave files 1
  // and 2 already changed. Files beyond count keep their stored data, hidden by FourierFileCount.
  FourierRequests& r = analysisCase.fourierRequests;
  r.FourierFileCount = static_cast<std::int16_t>(count);
  r.NBAND = working.band;
  for (int f = 1; f <= count; ++f) {
    r.FourierFileName[f] = names[f];
    for (std::size_t j = 0; j < entries[f].size(); ++j) {
      r.FourierLayer[f][j + 1] = entries[f][j].layer;
      r.FourierKind[f][j + 1] = entries[f][j].kind;
    }
    r.FourierEntryCount[f] = CompactEntryCount(entries[f], layerCount);
  }
  return std::nullopt;
}

// ---- Frequency properties --------------------------------------------------------------------

FreqPropWorking LoadFreqPropWorking(const FreqPropRequests& requests) {
  FreqPropWorking working;
  working.fileCount =
      static_cast<std::int16_t>(std::clamp<int>(requests.FreqPropFileCount, 0, kMaxRequestFiles));
  for (int f = 1; f <= working.fileCount; ++f) {
    working.fileName[f] = requests.FreqPropFileName[f];
    const int n = requests.FreqPropEntryCount[f];
    // A negative count stands for all layers and has no list to print, so the table is not read. A
    // count of 0 falls through to a loop that does not run and leaves the row empty.
    if (n < 0) {
      working.row[f] = "ALL";
      continue;
    }
    for (int j = 1; j <= std::min(n, kMaxRequestEntries); ++j) {
      // The comma goes before each layer but the first, so layers 1, 2 and 5 give "1,2,5" with
      // none at the end.
      if (!working.row[f].empty()) working.row[f] += ',';
      working.row[f] += IntegerText(requests.FreqPropLayer[f][j]);
    }
  }
  return working;
}

std::optional<Refusal> StoreFreqPropRequests(const FreqPropWorking& working,
                                             std::int16_t layerCount,
                                             FreqPropRequests& requests,
                                             int& refusedFile) {
  const int count = std::clamp<int>(working.fileCount, 0, kMaxRequestFiles);
  Numbered<std::vector<LayerEntry>, kMaxRequestFiles> entries{};
  for (int f = 1; f <= count; ++f) {
    refusedFile = f;
    // The window has one row per file, so the kind passed is the constant 1.
    const LayerListStatus status = ParseLayerList(working.row[f], 1, false, layerCount, entries[f]);
    if (status != LayerListStatus::Ok) {
      return Refusal{OfFile(f,
                            status == LayerListStatus::TooManyEntries ? kTooManyFreqPropEntries
                                                                      : kFreqPropLayerTooLarge),
                     "txtPROP"};
    }
  }
  // Reached only when the rows of all files have parsed, so the count and the lists change
  // together.
  requests.FreqPropFileCount = static_cast<std::int16_t>(count);
  for (int f = 1; f <= count; ++f) {
    requests.FreqPropFileName[f] = working.fileName[f];
    for (std::size_t j = 0; j < entries[f].size(); ++j) {
      // Only the layer is kept, as the request has no kind field to fill here.
      requests.FreqPropLayer[f][j + 1] = entries[f][j].layer;
    }
    // Every layer of one list is of kind 1, so "all layers" comes out as -1.
    requests.FreqPropEntryCount[f] = CompactEntryCount(entries[f], layerCount);
  }
  return std::nullopt;
}

std::string FreqPropListBytes(const FreqPropRequests& requests) {
  std::string bytes;
  for (int f = 1; f <= std::clamp<int>(requests.FreqPropFileCount, 0, kMaxRequestFiles); ++f) {
    const int n = requests.FreqPropEntryCount[f];
    bytes += FreePrintInteger(n);
    bytes += "\r\n";
    // With a count of -1 the limit is -1 too and the loop does not run, so "all layers" is written
    // as its count alone. For a count of 2 with layers 3 and 5, the count line is followed by both
    // layers and then directly by the next file's count.
    for (int j = 1; j <= std::min(n, kMaxRequestEntries); ++j) {
      bytes += FreePrintInteger(requests.FreqPropLayer[f][j]);
    }
  }
  return bytes;
}

}  // namespace grova
