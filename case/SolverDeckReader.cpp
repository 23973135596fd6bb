/*
 * Walks the lines of a card-format deck once from top to bottom and fills a SolverDeckData with
 * the blocks it meets. Run matches keyword lines and hands over to the block's method, which pulls
 * its cards through NextCard. The position next_ is shared by them all, and the column readers
 * work on the current card alone, so a block must take what it needs from a card before asking for
 * the next. The first failure fills the error through Fail, and its false travels back through the
 * block and Run to the caller.
 */
#include "case/SolverDeckReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "case/MaterialFields.h"
#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova {
namespace {

std::string IntegerText(long long value) {
  // The longest value, a sign and 19 digits, takes 20 characters. to_chars writes no terminator,
  // so the string is built from the two pointers.
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;  // 24 characters hold every 64-bit integer
  return std::string(buffer.data(), end);
}

// Blanks alone are cut, not tabs. The result is a view into the caller's text and lives no longer
// than that text.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Reads the cards of the blocks one line after the other. Every read names the line it came
// from when it fails.
class DeckParser {
 public:
  // Keeps references to all five arguments, so they must outlive the parser, and the lines must
  // not change while it runs.
  DeckParser(const std::vector<std::string>& lines,
             const std::string& path,
             SolverDeckData& deck,
             SolverDeckError& error,
             const DeckReadRules& rules)
      : lines_(lines), path_(path), deck_(deck), error_(error), rules_(rules) {}

  // Lines that match no keyword are skipped without an error. A card read by a block is not
  // compared with the keywords, because NextCard has already moved past it. A repeated block
  // overwrites the earlier one, except that the request blocks append their files.
  bool Run() {
    while (next_ < lines_.size()) {
      const std::string_view text = Trim(lines_[next_]);
      // Moved on before the block runs, so that its first NextCard takes the line after the
      // keyword.
      ++next_;
      bool ok = true;
      if (text == "CONTROL") {
        ok = Control();
      } else if (text == "TITLE") {
        ok = Title();
      } else if (text == "MATERIAL") {
        ok = Materials();
      } else if (text == "LAYER") {
        ok = Layers();
      } else if (text == "EARTHQUAKE") {
        ok = Earthquake();
      } else if (text == "RESPONSE") {
        ok = Response();
      } else if (text == "TIMERESP") {
        ok = TimeRequest();
      } else if (text == "AMPRESP") {
        ok = TransferRequest();
      } else if (text == "SPECOUT") {
        ok = SpectrumRequest();
      } else if (text == "FOURIE") {
        ok = FourierRequest();
      }
      if (!ok) return false;
    }
    return true;
  }

 private:
  // --- cards and columns ---

  bool NextCard() {
    if (next_ >= lines_.size()) {
      // There is no line to blame here, so the last line of the file is named, together with the
      // block that wanted more.
      return Fail(static_cast<int>(lines_.size()),
                  std::string(block_) + "ブロックの途中でファイルが終わっています");
    }
    card_ = lines_[next_];
    cardLine_ = static_cast<int>(++next_);
    starts_.clear();
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx. Skipping them
    // leaves one offset per character, so a Japanese character takes one column although it takes
    // three bytes.
    for (std::size_t i = 0; i < card_.size(); ++i) {
      if ((static_cast<unsigned char>(card_[i]) & 0xC0) != 0x80) starts_.push_back(i);
    }
    // The closing offset lets Columns find the end of the last character in the same way as that
    // of the others.
    starts_.push_back(card_.size());
    return true;
  }

  // Columns a..b (from 1, characters) of the card; shorter or empty where the line ends.
  std::string_view Columns(int a, int b) const {
    // For the card "1あ2" the offsets are 0, 1, 4, 5 and the length is 3. Columns(2, 9) then stops
    // at character 3 and returns bytes 1 to 4, which is "あ2".
    const int length = static_cast<int>(starts_.size()) - 1;
    if (a > length) return {};
    const int last = std::min(b, length);
    return card_.substr(starts_[a - 1], starts_[last] - starts_[a - 1]);
  }

  // Returns false in every case, so that a caller can report and give up in a single return
  // statement.
  bool Fail(int line, const std::string& what) {
    error_.path = path_;
    error_.line = line;
    error_.problem = what;
    error_.message = "解析データ「" + path_ + "」の" + IntegerText(line) + "行目: " + what;
    return false;
  }

  std::string FieldName(int a, int b, std::string_view name) const {
    return IntegerText(a) + "-" + IntegerText(b) + "桁の" + std::string(name);
  }

  // The number of a numeric field; fails on the asterisks of a value that did not fit.
  bool FieldNumber(int a, int b, std::string_view name, double& value) {
    const std::string_view text = Columns(a, b);
    if (text.find('*') != std::string_view::npos) {
      return Fail(
          cardLine_,
          FieldName(a, b, name) + "が「" + std::string(text) + "」で、値が桁に収まっていません");
    }
    value = NumberFromText(text);
    return true;
  }

  // Fails on the field a..b whose value (as the card shows it) cannot be taken, for `reason`.
  bool FailFieldValue(int a, int b, std::string_view name, std::string_view reason) {
    return Fail(cardLine_,
                FieldName(a, b, name) + "「" + std::string(Trim(Columns(a, b))) + "」" +
                    std::string(reason));
  }

  // A whole-number field, rounded half to even; `fit` gives nothing where it is out of range.
  template <typename Whole>
  bool WholeField(
      int a, int b, std::string_view name, std::optional<Whole> (*fit)(double), Whole& out) {
    // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, and `out` is written
    // only when the value fits.
    double value = 0;
    if (!FieldNumber(a, b, name, value)) return false;
    const std::optional<Whole> whole = fit(RoundHalfEven(value));
    if (!whole) return FailFieldValue(a, b, name, "が整数の範囲を超えています");
    out = *whole;
    return true;
  }

  bool Int16(int a, int b, std::string_view name, std::int16_t& out) {
    return WholeField(a, b, name, &ToInt16, out);
  }

  bool Int32(int a, int b, std::string_view name, std::int32_t& out) {
    return WholeField(a, b, name, &ToInt32, out);
  }

  bool Real(int a, int b, std::string_view name, float& out) {
    double value = 0;
    if (!FieldNumber(a, b, name, value)) return false;
    // A value can be finite as a double and still overflow here: 1e39 turns into infinity as a
    // float, so the test must follow the conversion.
    const float single = static_cast<float>(value);
    if (!std::isfinite(single)) return FailFieldValue(a, b, name, "が大きすぎます");
    out = single;
    return true;
  }

  // One free-format number: blank lines and blanks before it are skipped; it ends at a blank,
  // a comma or the line end. The rest of its line is passed over.
  bool NumberItem(std::string_view name, float& out) {
    std::string_view text;
    // Lines of nothing but blanks and tabs are consumed here. If the file ends before a number
    // turns up, NextCard reports it.
    do {
      if (!NextCard()) return false;
      text = card_;
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    } while (text.empty());
    // From "  0.05, 3" the item is "0.05". With no separator the position is npos, and substr then
    // takes the rest of the line.
    const std::size_t end = text.find_first_of(" \t,");
    const std::string_view item = text.substr(0, end);
    if (item.find('*') != std::string_view::npos) {
      return Fail(
          cardLine_,
          std::string(name) + "が「" + std::string(item) + "」で、値が桁に収まっていません");
    }
    const std::optional<double> value = StrictNumberFromText(item);
    if (!value) {
      return Fail(cardLine_,
                  std::string(name) + "「" + std::string(item) + "」が数値ではありません");
    }
    out = static_cast<float>(*value);
    if (!std::isfinite(out)) {
      return Fail(cardLine_, std::string(name) + "「" + std::string(item) + "」が大きすぎます");
    }
    return true;
  }

  // Bounds from above only: zero and negative counts pass, so callers clamp them before sizing a
  // vector. The wide type lets callers add to a size or a count without overflow before the
  // comparison.
  bool CheckCount(long long value, long long limit, std::string_view what) {
    if (value > limit) {
      return Fail(cardLine_,
                  std::string(what) + IntegerText(value) + "が上限の" + IntegerText(limit) +
                      "を超えています");
    }
    return true;
  }

  // --- blocks ---

  bool Control() {
    block_ = "CONTROL";
    DeckControl& c = deck_.control;
    if (!NextCard() || !Int16(1, 5, "NNUM", c.NNUM)) return false;
    // Five blanks, or a line that ends before column 6, give 20. A written 0 is kept as 0, unlike
    // the fields below where 0 stands for the default.
    const std::string_view iter = Columns(6, 10);
    if (iter.empty() || iter == "     ") {
      c.ITER0 = 20;
    } else if (!Int16(6, 10, "ITER0", c.ITER0)) {
      return false;
    }
    if (!Int16(11, 15, "IDMP", c.IDMP) || !Int16(16, 20, "IMULT", c.IMULT) ||
        !Real(21, 30, "ACCG", c.ACCG) || !Real(31, 40, "ERR0", c.ERR0) ||
        !Real(41, 50, "ALPHA", c.ALPHA) || !Real(51, 60, "WATROW", c.WATROW)) {
      return false;
    }
    // Zero means "use the default" for these five values. Being done after the whole card is read,
    // it makes no difference whether the zero was written or came out of the conversion.
    if (c.IMULT == 0) c.IMULT = 1;
    if (c.ACCG == 0) c.ACCG = 9.80665f;
    if (c.ERR0 == 0) c.ERR0 = 5;
    if (c.ALPHA == 0) c.ALPHA = 0.65f;
    if (c.WATROW == 0) c.WATROW = 1;
    // Not taken from the card: every CONTROL block sets this same name.
    c.MXFIL = "result.max";
    deck_.hasControl = true;
    return true;
  }

  bool Title() {
    block_ = "TITLE";
    if (!NextCard()) return false;
    // The whole line is kept as it stands, with its leading and trailing blanks.
    deck_.AnalysisTitle = card_;
    deck_.hasTitle = true;
    return true;
  }

  // One card, used both for a material with MSCT 1 and for the RESPONSE block. Columns 6-10 are
  // not read.
  bool Scatter(ScatteringPattern& p) {
    return NextCard() && Int16(1, 5, "MHTP", p.MHTP) && Real(11, 20, "COEFA", p.COEFA) &&
           Real(21, 30, "COEFB", p.COEFB) && Real(31, 40, "FLOW", p.FLOW) &&
           Real(41, 50, "FUNDR", p.FUNDR) && Real(51, 60, "FUPER", p.FUPER) &&
           Real(61, 70, "HLOW", p.HLOW) && Real(71, 80, "HUPER", p.HUPER);
  }

  // One card of a material's described values, each in its own columns.
  template <class Field>
  bool FieldCard(std::span<const Field> fields, DeckMaterial& m) {
    if (!NextCard()) return false;
    // The columns, the name for messages and the target member come from the field descriptions,
    // so the card's layout is changed there and not here.
    for (const Field& f : fields) {
      if (!Real(f.firstColumn, f.lastColumn, f.name, m.*f.deck)) return false;
    }
    return true;
  }

  // A table group: `count` values, eight to a line in 10-column fields; 0 values take a line.
  bool TableGroup(int count, std::string_view name, std::vector<float>& values) {
    // A negative count is raised to 0 first, since converted to size_t it would ask for an
    // enormous vector.
    values.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    if (count <= 0) return NextCard();
    for (int p = 1; p <= count; ++p) {
      // Value 9 gives field 1 and so starts a second card; value 10 gives field 2, columns 11-20
      // of that card.
      const int field = (p - 1) % 8 + 1;
      if (field == 1 && !NextCard()) return false;
      if (!Real(10 * field - 9, 10 * field, name, values[p - 1])) return false;
    }
    return true;
  }

  bool Materials() {
    block_ = "MATERIAL";
    // The limit is checked before the vector is sized. A negative count passes and yields an empty
    // list, while NMAT keeps the number as written.
    if (!NextCard() || !Int16(1, 5, "材料数", deck_.NMAT) ||
        !Int16(6, 10, "材料ヘッダーの値", deck_.MaterialHeaderExtra) ||
        !CheckCount(deck_.NMAT, rules_.maxMaterials, "材料数")) {
      return false;
    }
    deck_.materials.assign(static_cast<std::size_t>(std::max<int>(deck_.NMAT, 0)), DeckMaterial{});
    for (DeckMaterial& m : deck_.materials) {
      // Columns 1-5 are not read: a material's number is its place in the block.
      if (!NextCard() || !Int16(6, 10, "MSCT", m.MSCT) || !Int16(11, 15, "MTYP", m.MTYP) ||
          !Int16(16, 20, "NTAB", m.NTAB) || !Real(21, 30, "GMAX", m.GMAX) ||
          !Real(31, 40, "VS", m.VS)) {
        return false;
      }
      // Name and line number must be taken now, because the cards read below replace the current
      // one. The name keeps its blanks.
      m.CNAM = std::string(Columns(41, 80));
      m.cardLine = cardLine_;
      // For these two types NTAB says how many values to read, so it is bounded before the table
      // groups. With other types it is just stored, whatever its size.
      if ((m.MTYP == MatTable || m.MTYP == MatTableConfined) &&
          !CheckCount(m.NTAB, kMaxTablePoints, "NTAB")) {
        return false;
      }
      // The order is fixed: the option card, the scatter card if MSCT is 1, then the type cards. A
      // card too many or too few here would shift everything read after it.
      if (!FieldCard(MaterialOptionFields(), m)) return false;
      if (m.MSCT == 1 && !Scatter(m.MaterialScatter)) return false;
      if (!TypeCards(m)) return false;
    }
    deck_.hasMaterials = true;
    return true;
  }

  bool TypeCards(DeckMaterial& m) {
    const MaterialTypeFields* own = FieldsOfMaterialType(m.MTYP);
    if (own == nullptr) return true;  // 17, 18 and other codes have no type card
    // This kind of type has a single free-format number instead of columns, and it goes into the
    // first described field.
    if (own->freeNumberCard) {
      const MaterialField& f = own->fields.front();
      return NumberItem(f.name, m.*f.deck);
    }
    // A type without described fields consumes no card here; its tables, if it has them, start on
    // the next line.
    if (!own->fields.empty() && !FieldCard(own->fields, m)) return false;
    return !own->pointTable || (TableGroup(m.NTAB, "StrainTable", m.StrainTable) &&
                                TableGroup(m.NTAB, "GRatioTable", m.GRatioTable) &&
                                TableGroup(m.NTAB, "DampingTable", m.DampingTable));
  }

  bool Layers() {
    block_ = "LAYER";
    if (!NextCard() || !Int16(1, 5, "層数", deck_.NLAY) || !Int16(6, 10, "WLAY", deck_.WLAY)) {
      return false;
    }
    // Besides the upper limit this keeps out 0, for which the loop below would end at once and the
    // write to the last layer would fall outside the vector.
    if (deck_.NLAY < 1 || deck_.NLAY > kMaxLayers) {
      return Fail(
          cardLine_,
          "層数" + IntegerText(deck_.NLAY) + "が1～" + IntegerText(kMaxLayers) + "の範囲外です");
    }
    deck_.layers.assign(static_cast<std::size_t>(deck_.NLAY), DeckLayer{});
    std::vector<bool> carded(static_cast<std::size_t>(deck_.NLAY), false);
    // Zero is no valid layer number, so the loop reads at least one card.
    std::int16_t number = 0;
    // The block ends at the card of the bottom layer, not after a count of cards. Cards before it
    // may come in any order, and a repeated number overwrites the earlier card.
    while (number != deck_.NLAY) {
      if (!NextCard() || !Int16(1, 5, "層番号", number)) return false;
      if (number < 1 || number > deck_.NLAY) {
        return Fail(
            cardLine_,
            "層番号" + IntegerText(number) + "が1～" + IntegerText(deck_.NLAY) + "の範囲外です");
      }
      DeckLayer& layer = deck_.layers[number - 1];
      layer.cardLine = cardLine_;
      if (!Int16(6, 10, "LayerMaterial", layer.LayerMaterial) ||
          !Real(11, 20, "LayerThickness", layer.LayerThickness) ||
          !Real(21, 30, "LayerG0", layer.LayerG0) || !Real(31, 40, "LayerVs", layer.LayerVs) ||
          !Real(41, 50, "LayerUnitWeight", layer.LayerUnitWeight) ||
          !Real(51, 60, "LayerField5", layer.LayerField5) ||
          !Real(61, 70, "LayerDamping", layer.LayerDamping) ||
          !Real(71, 80, "LayerField7", layer.LayerField7)) {
        return false;
      }
      carded[static_cast<std::size_t>(number - 1)] = true;
      // With 5 layers and cards for 3 and 5, card 3 also fills layers 2 and 1. Card 5 fills layer
      // 4 and stops at layer 3, provided that one has a thickness. The copies carry the card's
      // line number too, so a later message about a filled layer names the card its values came
      // from.
      if (rules_.layersFillUpwards) {
        // The card also stands for the layers above it that have no thickness yet.
        for (int j = number - 1; j >= 1 && !(deck_.layers[j - 1].LayerThickness > 0); --j) {
          deck_.layers[j - 1] = layer;
        }
      }
    }
    if (!rules_.layersFillUpwards) {
      // Every layer needs its own card: none is taken from its neighbour.
      for (int i = 1; i <= deck_.NLAY; ++i) {
        // The flags are needed because a layer without a card cannot be told by its values from
        // one whose card holds zeros. A missing card has no line, so the last card read is named.
        if (!carded[static_cast<std::size_t>(i - 1)]) {
          return Fail(cardLine_, IntegerText(i) + "層目のカードがありません");
        }
      }
    }
    // Must follow the filling, which supplies the thicknesses. Each layer gets the depth of its
    // lower edge: thicknesses 2 and 3 above a last layer give 2, 5 and 0, as the last layer's
    // depth is set to 0 and its thickness is not added.
    float depth = 0;
    for (int i = 1; i < deck_.NLAY; ++i) {
      depth += deck_.layers[i - 1].LayerThickness;
      deck_.layers[i - 1].LayerDepth = depth;
    }
    deck_.layers[deck_.NLAY - 1].LayerDepth = 0;
    deck_.hasLayers = true;
    return true;
  }

  bool Earthquake() {
    block_ = "EARTHQUAKE";
    DeckEarthquake& e = deck_.earthquake;
    if (!NextCard() || !Int32(1, 5, "NACC", e.NACC) || !Int32(6, 10, "NT1", e.NT1) ||
        !Real(11, 20, "DT", e.DT) || !Real(21, 30, "CUTFQ", e.CUTFQ)) {
      return false;
    }
    if (!NextCard() || !Int16(1, 5, "NSKP", e.NSKP) || !Int16(11, 15, "LIPT", e.LIPT) ||
        !Int16(16, 20, "LTYP", e.LTYP) || !Real(21, 30, "EQMAX", e.EQMAX) ||
        !Real(31, 40, "EQMULT", e.EQMULT)) {
      return false;
    }
    // Taken before the third card replaces the second. The line number is kept for checks made
    // after parsing, such as the import's range test on EQMAX.
    e.EQNUM = std::string(Trim(Columns(41, 60)));
    e.card2Line = cardLine_;
    if (!NextCard()) return false;
    // Only the right side is trimmed, so blanks in front of this text survive; the format text
    // loses both.
    e.LDTTL = std::string(TrimRight(Columns(1, 20)));
    e.FORMT = std::string(Trim(Columns(21, 60)));
    // The fourth card is expected only if a CONTROL block read earlier gave IMULT 2. When CONTROL
    // comes later, the value of the fresh deck decides.
    e.hasCard4 = deck_.control.IMULT == 2;
    if (e.hasCard4) {
      if (!NextCard() || !Int16(1, 5, "NSKP2", e.NSKP2)) return false;
      e.LDTTL2 = std::string(TrimRight(Columns(6, 25)));
      e.FORMT2 = std::string(Trim(Columns(26, 65)));
    }
    deck_.hasEarthquake = true;
    return true;
  }

  bool Response() {
    block_ = "RESPONSE";
    DeckResponse& r = deck_.response;
    // IVELOT has column 1 to itself and ISCAT starts at column 2, so "1   2" reads as 1 and 2.
    // Columns 26-30 are not read.
    if (!NextCard() || !Int16(1, 1, "IVELOT", r.IVELOT) || !Int16(2, 5, "ISCAT", r.ISCAT) ||
        !Int16(6, 10, "IANATP", r.IANATP) || !Int16(11, 15, "ISHCON", r.ISHCON) ||
        !Int16(16, 20, "NBND", r.NBND) || !Int16(21, 25, "LSTRS", r.LSTRS) ||
        !Real(31, 40, "DMPF", r.DMPF) || !Real(41, 50, "DYNFRQ", r.DYNFRQ)) {
      return false;
    }
    // The scatter card exists for these two values alone; reading it for others would swallow the
    // next line of the deck.
    if ((r.ISCAT == 1 || r.ISCAT == 2) && !Scatter(r.GroundScatter)) return false;
    deck_.hasResponse = true;
    return true;
  }

  // A header of a request kind that comes in groups of entries (TIMERESP, FOURIE): count,
  // header value and name, then a layer line and a kind line per `perLine` entries (the
  // time-history entries ten to a line; the Fourier entries of a header all on its one layer
  // line and one kind line). A nameless header with entries continues the previous file when
  // that one has entries.
  template <class File>
  bool GroupedRequest(std::vector<File>& files,
                      bool& seenBefore,
                      int fileLimit,
                      std::int16_t& headerExtra,
                      std::int16_t File::*count,
                      std::string File::*name,
                      std::vector<std::int16_t> File::*layers,
                      std::vector<std::int16_t> File::*kinds,
                      int perLine) {
    std::int16_t n = 0;
    if (!NextCard() || !Int16(1, 5, "出力数", n) || !Int16(6, 10, "ヘッダーの値", headerExtra)) {
      return false;
    }
    const std::string fileName(TrimRight(Columns(11, 30)));
    // After a header with 12 entries for a named file, a nameless header with 3 brings that file
    // to 15. A previous file with a count of 0 or below is not continued; a new nameless file is
    // started instead.
    const bool continues =
        n >= 1 && fileName.empty() && seenBefore && !files.empty() && files.back().*count >= 1;
    seenBefore = true;
    if (!continues) {
      if (!CheckCount(static_cast<long long>(files.size()) + 1, fileLimit, "出力ファイル数")) {
        return false;
      }
      files.emplace_back();
      files.back().*count = n;
      files.back().*name = fileName;
      files.back().headerLine = cardLine_;
    }
    // Bound after the possible emplace_back, which may move the files in memory and would leave an
    // earlier reference dangling.
    File& file = files.back();
    file.headerExtra = headerExtra;
    // No lines follow such a header. Its count is kept as written, and the import relies on that
    // to recognise the trailer by -1, -3 and -4.
    if (n < 1) return true;
    const int first = continues ? file.*count : 0;
    // The limit holds for the file's total over all its headers, and is checked before the sum is
    // narrowed to 16 bits.
    if (!CheckCount(static_cast<long long>(first) + n, kMaxRequestEntries, "出力数")) {
      return false;
    }
    file.*count = static_cast<std::int16_t>(first + n);
    (file.*layers).resize(static_cast<std::size_t>(first + n));
    (file.*kinds).resize(static_cast<std::size_t>(first + n));
    // With 10 to a line, 12 entries take four lines: layers 1-10, kinds 1-10, layers 11-12, kinds
    // 11-12. A continuing header starts on fresh lines, and `first` puts its entries behind those
    // already there.
    for (int group = 0; group * perLine < n; ++group) {
      const int inGroup = std::min(perLine, n - group * perLine);
      if (!NextCard()) return false;
      for (int k = 1; k <= inGroup; ++k) {
        if (!Int16(5 * k - 4, 5 * k, "層番号", (file.*layers)[first + group * perLine + k - 1])) {
          return false;
        }
      }
      if (!NextCard()) return false;
      for (int k = 1; k <= inGroup; ++k) {
        if (!Int16(5 * k - 4, 5 * k, "出力種別", (file.*kinds)[first + group * perLine + k - 1])) {
          return false;
        }
      }
    }
    return true;
  }

  // The file limit comes from the rules because an import needs room for the trailer files as well
  // as the case's own.
  bool TimeRequest() {
    block_ = "TIMERESP";
    return GroupedRequest(deck_.timeFiles,
                          seenTimeHeader_,
                          rules_.maxTimeFiles,
                          deck_.TimeHeaderExtra,
                          &DeckTimeFile::TimeEntryCount,
                          &DeckTimeFile::TimeFileName,
                          &DeckTimeFile::TimeLayer,
                          &DeckTimeFile::TimeKind,
                          10);
  }

  // No header may have more than kMaxRequestEntries entries, so with that many to a line the group
  // loop runs once. NBAND is the header value, and the last header's stays in the deck.
  bool FourierRequest() {
    block_ = "FOURIE";
    return GroupedRequest(deck_.fourierFiles,
                          seenFourierHeader_,
                          kMaxRequestFiles,
                          deck_.NBAND,
                          &DeckFourierFile::FourierEntryCount,
                          &DeckFourierFile::FourierFileName,
                          &DeckFourierFile::FourierLayer,
                          &DeckFourierFile::FourierKind,
                          kMaxRequestEntries);
  }

  bool TransferRequest() {
    block_ = "AMPRESP";
    std::int16_t n = 0;
    // Both limits are checked before a file is appended, so a refused header leaves no half-filled
    // entry behind.
    if (!NextCard() || !Int16(1, 5, "出力数", n) ||
        !Int16(6, 10, "ヘッダーの値", deck_.TransferHeaderExtra) ||
        !CheckCount(static_cast<long long>(deck_.transferFiles.size()) + 1,
                    kMaxRequestFiles,
                    "出力ファイル数") ||
        !CheckCount(n, kMaxRequestEntries, "出力数")) {
      return false;
    }
    DeckTransferFile& file = deck_.transferFiles.emplace_back();
    file.TransferCount = n;
    file.TransferFileName = std::string(TrimRight(Columns(11, 30)));
    file.headerLine = cardLine_;
    // Unlike the other request blocks, a header without entries is followed by one more line,
    // which has to be consumed here.
    if (n <= 0) return NextCard();  // the writer's empty line
    file.TransferTarget.resize(static_cast<std::size_t>(n));
    file.TransferBase.resize(static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j) {
      // Five pairs to a card: entry 7 gives q = 2 on the second card, with the target in columns
      // 11-15 and the base in 16-20.
      const int q = (j - 1) % 5 + 1;
      if (q == 1 && !NextCard()) return false;
      if (!Int16(10 * q - 9, 10 * q - 5, "TransferTarget", file.TransferTarget[j - 1]) ||
          !Int16(10 * q - 4, 10 * q, "TransferBase", file.TransferBase[j - 1])) {
        return false;
      }
    }
    return true;
  }

  bool SpectrumRequest() {
    block_ = "SPECOUT";
    std::int16_t n = 0;
    if (!NextCard() || !Int16(1, 5, "出力数", n) || !Int16(6, 10, "NDMP", deck_.NDMP) ||
        !CheckCount(static_cast<long long>(deck_.spectrumFiles.size()) + 1,
                    kMaxRequestFiles,
                    "出力ファイル数") ||
        !CheckCount(n, kMaxRequestEntries, "出力数") ||
        !CheckCount(deck_.NDMP, kMaxSpectrumDampings, "減衰定数の数")) {
      return false;
    }
    DeckSpectrumFile& file = deck_.spectrumFiles.emplace_back();
    file.SpectrumCount = n;
    // The count is kept per file because each header may give its own, while the deck's value is
    // that of the last header.
    file.NDMP = deck_.NDMP;
    file.SpectrumFileName = std::string(TrimRight(Columns(11, 30)));
    file.headerLine = cardLine_;
    // Negative counts are clamped for sizing only; SpectrumCount keeps the written number. With no
    // spectra, no line is read after the header.
    const int spectra = std::max<int>(n, 0);
    const int dampings = std::max<int>(deck_.NDMP, 0);
    file.SpectrumLayer.resize(static_cast<std::size_t>(spectra));
    file.ITYP.resize(static_cast<std::size_t>(spectra));
    file.SpectrumDamping.assign(static_cast<std::size_t>(spectra),
                                std::vector<float>(static_cast<std::size_t>(dampings)));
    for (int j = 0; j < spectra; ++j) {
      if (!NextCard() || !Int16(1, 5, "SpectrumLayer", file.SpectrumLayer[j]) ||
          !Int16(6, 10, "ITYP", file.ITYP[j])) {
        return false;
      }
      for (int k = 1; k <= dampings; ++k) {
        // The first damping is in columns 11-15, the second in 16-20, all on the card of their
        // spectrum.
        if (!Real(5 * k + 6, 5 * k + 10, "SpectrumDamping", file.SpectrumDamping[j][k - 1])) {
          return false;
        }
      }
    }
    return true;
  }

  const std::vector<std::string>& lines_;
  const std::string& path_;
  SolverDeckData& deck_;
  SolverDeckError& error_;
  const DeckReadRules& rules_;
  std::size_t next_ = 0;  // index of the next line to read
  // A view into lines_, not a copy.
  std::string_view card_;
  // Stays on the last card read, so a check made after a card still reports the right line.
  int cardLine_ = 0;
  std::vector<std::size_t> starts_;  // byte offsets of the card's characters, then its length
  // Each block sets this before its first NextCard, which uses it to say where the file broke off.
  const char* block_ = "";
  // One flag for each grouped request kind, since a nameless header may continue only a file of
  // its own kind.
  bool seenTimeHeader_ = false;
  bool seenFourierHeader_ = false;
};

}  // namespace

bool ParseSolverDeck(const std::vector<std::string>& lines,
                     const std::string& path,
                     SolverDeckData& deck,
                     SolverDeckError& error,
                     const DeckReadRules& rules) {
  // Nothing from an earlier deck survives. After a failure the deck holds whatever was read up to
  // that point, so it should be used only when the result is true; on success `error` is not
  // written.
  deck = SolverDeckData{};
  return DeckParser(lines, path, deck, error, rules).Run();
}

bool ReadSolverDeckFile(const std::string& path,
                        SolverDeckData& deck,
                        SolverDeckError& error,
                        const DeckReadRules& rules) {
  // Cleared here as well, so that a file that cannot be read leaves an empty deck and not the
  // previous one.
  deck = SolverDeckData{};
  TextLines text;
  std::string message;
  if (!ReadTextLines(path, text, message)) {
    error.path = path;
    error.line = 0;
    error.problem = message;
    error.message = message;
    return false;
  }
  return ParseSolverDeck(text.lines, path, deck, error, rules);
}

}  // namespace grova
