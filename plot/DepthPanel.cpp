#include "plot/DepthPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "case/NumberText.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

namespace grova {

namespace {

float Finite(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

// Value at d between p at d1 and q at d2; a layer of zero thickness (d1 = d2) takes the value
// of the side d lies on instead of dividing by zero.
float Interpolate(float d, float d1, float p, float d2, float q) {
  const float span = d2 - d1;
  if (span == 0 || !std::isfinite(span)) return d >= d2 ? q : p;
  return Finite(((d - d1) * q + (d2 - d) * p) / span);
}

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The kinds of column and the plain row that leads from a DepthItem to its drawing.
enum class ColumnKind { Depth, LayerValues, Boundary, LayerProfile, VsPair, Damping };

struct ColumnRow {
  ColumnKind kind;
  std::optional<MaxColumn> dataColumn;  // of the profile (none for the number and depth columns)
  const char* mask;                     // format mask of a number column
  const char* title;
  const char* unit;
};

const ColumnRow& RowOf(int item) {
  static const ColumnRow kSpecs[kDepthItemCount + 1] = {
      {ColumnKind::Depth, std::nullopt, "", "", ""},
      {ColumnKind::Depth, std::nullopt, "", "深　度", "(m)"},
      {ColumnKind::LayerValues, std::nullopt, "0", "せん断波速度", "(m/s)"},
      {ColumnKind::LayerValues, std::nullopt, "#0.00", "単位体積重量", "(g/cm3)"},
      {ColumnKind::Boundary, MaxColumn::MaxAcc, "", "絶対加速度", "(cm/s2)"},
      {ColumnKind::Boundary, MaxColumn::MaxVel, "", "絶対速度", "(cm/s)"},
      {ColumnKind::Boundary, MaxColumn::MaxDisp, "", "相対変位", "(cm)"},
      {ColumnKind::LayerProfile, MaxColumn::MaxStress, "", "せん断応力", "(kN/m2)"},
      {ColumnKind::LayerProfile, MaxColumn::MaxStrain, "", "せん断ひずみ", "(%)"},
      {ColumnKind::VsPair, MaxColumn::InitVs, "", "せん断波速度", "(m/s)"},
      {ColumnKind::Damping, MaxColumn::ConvDamping, "", "収束減衰定数", "(%)"},
  };
  return kSpecs[item];
}

// One column being drawn: the canvas, the data, the geometry and the column's place.
class Column {
 public:
  Column(PlotCanvas& canvas,
         const DepthFigureData& data,
         const DepthPageFrame& frame,
         const DepthPageStyle& style,
         int item,
         float left)
      : c_(canvas),
        d_(data),
        s_(style),
        g_(DepthGeometryFor(data.scale, frame)),
        nlay_(std::clamp(data.NLAY, 0, kMaxLayers)),
        n_(item),
        L_(left),
        w_(Finite(data.view.ItemWidthMm[static_cast<std::size_t>(item)])) {}

  void Draw() {
    const ColumnRow& row = RowOf(n_);
    switch (row.kind) {
      case ColumnKind::Depth:
        DrawDepthColumn();
        break;
      case ColumnKind::LayerValues:
        DrawLayerValues(row);
        DrawHeader(row, s_.numberHeaderSize);
        break;
      case ColumnKind::Boundary:
        DrawProfile(row, Engine::Boundary);
        DrawHeader(row, s_.profileHeaderSize);
        break;
      case ColumnKind::LayerProfile:
        if (d_.view.LayerCurveStyle == 0) {
          DrawProfile(row, Engine::MidDepth);
        } else if (d_.view.LayerCurveStyle == 1) {
          DrawProfile(row, Engine::Steps);
        }
        DrawHeader(row, s_.profileHeaderSize);
        break;
      case ColumnKind::VsPair:
        DrawProfile(row, Engine::VsPair);
        break;
      case ColumnKind::Damping:
        DrawProfile(row, Engine::Damping);
        DrawHeader(row, s_.profileHeaderSize);
        break;
    }
  }

  // The logarithmic mid-depth profile of MaxResponseTable column `column`, written into the
  // axis fields of the column's item: the frame, the layer rules, a grid line at every whole
  // decade and the mid-depth polyline of the values' logarithms. M and m are the largest and
  // smallest values of the layer rows 1..NLAY-1; the axis is log10 m - pad .. log10 M + pad
  // with pad 0.3 x (log10 M - log10 m), and TickStep is always 1 (one decade).
  //
  // Data the logarithm cannot show: with a value of 0 or less among the rows (or no layer row)
  // there is no axis: AxisMin and AxisMax := 0, and only the frame and the layer rules are
  // drawn. With every value equal (and positive) the axis spans one decade on either side of
  // it, so the curve stands as a vertical line in the middle of the column.
  void DrawLogProfile(MaxColumn column) {
    const int lastLayerRow = nlay_ - 1;
    float largest = 0, smallest = 0;
    for (int i = 1; i <= lastLayerRow; ++i) {
      const float v = Row(column, i);
      largest = i == 1 ? v : std::max(largest, v);
      smallest = i == 1 ? v : std::min(smallest, v);
    }
    const bool hasAxis = lastLayerRow >= 1 && smallest > 0;
    TickStep() = 1;
    if (hasAxis) {
      const float top = std::log10(largest), bottom = std::log10(smallest);
      const float pad = largest > smallest ? 0.3f * (top - bottom) : 1.0f;
      AxisMax() = top + pad;
      AxisMin() = bottom - pad;
    } else {
      AxisMax() = 0;
      AxisMin() = 0;
    }
    logAxis_ = true;
    axisMin_ = AxisMin();
    axisMax_ = AxisMax();
    mmPerUnit_ = hasAxis ? w_ / (axisMax_ - axisMin_) : 0;

    const float e = DrawFrame(w_, false);
    const int f = DrawLayerRules(e);
    if (!hasAxis || !std::isfinite(mmPerUnit_)) return;
    const float keepSize = c_.FontSize();
    const std::int16_t keepWidth = c_.DrawWidth();
    c_.SetDrawWidth(1);
    c_.SetFontSize(s_.profileLabelSize);
    // Whole decades from the first one not left of AxisMin up to AxisMax. (The integer part
    // toward zero would put the first line of a positive, fractional AxisMin outside the column,
    // over its neighbour; for a negative AxisMin the two starts are the same.)
    for (int k = static_cast<int>(std::ceil(axisMin_));
         static_cast<float>(k) * TickStep() <= axisMax_;
         ++k) {
      ProfileGridLine(L_ + (static_cast<float>(k) - axisMin_) * mmPerUnit_, QString::number(k));
    }
    if (f > 0) {
      c_.SetDrawWidth(s_.curveWidth);
      DrawMidDepthPolyline(column, f);
    }
    c_.SetFontSize(keepSize);
    c_.SetDrawWidth(keepWidth);
  }

 private:
  enum class Engine { Boundary, Steps, MidDepth, VsPair, Damping };

  float Bc(int i) const { return Finite(d_.scale.BoundaryCoord[Index(i)]); }
  float Cc(int i) const { return Finite(d_.scale.CentreCoord[Index(i)]); }
  float Row(MaxColumn column, int i) const {
    return Finite(d_.max.MaxResponseTable[column][Index(i)]);
  }
  static std::size_t Index(int i) { return static_cast<std::size_t>(std::clamp(i, 0, kMaxLayers)); }
  float& AxisMin() { return d_.view.AxisMin[static_cast<std::size_t>(n_)]; }
  float& AxisMax() { return d_.view.AxisMax[static_cast<std::size_t>(n_)]; }
  float& TickStep() { return d_.view.TickStep[static_cast<std::size_t>(n_)]; }
  // x of a data value: linear, or on the logarithmic axis the value's base-10 logarithm, where
  // a value of 0 or less (the start at the ground surface, 0 above the first layer centre)
  // stands on the left edge.
  float X(float v) const {
    if (!logAxis_) return L_ + (v - axisMin_) * mmPerUnit_;
    return v > 0 ? L_ + (std::log10(v) - axisMin_) * mmPerUnit_ : L_;
  }
  // Layers can be placed on the depth axis at all.
  bool HasRows() const { return g_.depthScaled && nlay_ >= 2; }

  // The frame: left, top and right edges from the plot bottom up to H, then the bottom of the
  // header box (in the depth column only a tick of a fifth of its width). Gives back its end.
  float DrawFrame(float w, bool shortTop) {
    const float right = L_ + w - s_.frameRightInset;
    c_.Line(L_, g_.B, L_, g_.H);
    c_.LineTo(right, g_.H);
    c_.LineTo(right, g_.B);
    const float e = shortTop ? L_ + 0.2f * w : right;
    c_.Line(L_, g_.T, e, g_.T);
    return e;
  }

  // The layer rules (or, in the depth column, ticks from `from` to L): every boundary in
  // (DepthMin, DepthMax] and the bottom of the range. Returns the first visible layer f, 0
  // when no layer is visible.
  int DrawLayerRules(float from) {
    if (!HasRows()) return 0;
    int f = 0;
    bool stopped = false;
    for (int i = 1; i <= nlay_ - 1; ++i) {
      if (f == 0 && Bc(i) <= g_.depthMin) continue;
      if (f == 0) f = i;
      if (Bc(i) > g_.depthMax) {
        stopped = true;
        break;
      }
      const float y = g_.Row(Bc(i));
      c_.Line(from, y, L_, y);
    }
    if (stopped) {
      const float y = g_.Row(g_.depthMax);
      c_.Line(from, y, L_, y);
    }
    return f;
  }

  // y where a text starts so that it stands centred on the row.
  float TextRowY(float row) const { return row - s_.rowOffsetFactor * c_.FontSize(); }

  // Texts keep clear of the column's edges by a quarter of a digit's width at their size.
  float TextInset() const { return c_.TextWidth(QStringLiteral("0")) / 4; }
  // The span of x a text of the column may take: inside its left edge and its right edge.
  float TextLeft() const { return L_ + TextInset(); }
  float TextRight() const { return L_ + w_ - s_.frameRightInset - TextInset(); }

  // A text centred on the column's middle, shrunk where it is wider than the column.
  void CentredLine(float centre, const QString& text) {
    PrintTextWithin(c_, text, TextLeft(), TextRight(), true, CentredOn{centre, s_.centreFactor});
  }

  // The share of their sizes at which header lines of the given sizes, from `top` down, end
  // above the grid labels: 1 where they fit, as on a page of its designed size; less on a
  // page shown smaller, whose millimetres shrink while the texts' points do not.
  float HeaderShare(float top, std::initializer_list<float> sizes) const {
    const float bottom = g_.T - std::max(s_.gridLabelRise, s_.numberGridLabelRise);
    float need = 0;
    for (const float size : sizes) need += c_.TextHeightAt(size);
    const float room = bottom - top;
    if (!(need > room) || !(need > 0)) return 1;
    return room > 0 ? room / need : 0;
  }

  void DrawHeader(const ColumnRow& row, float size) {
    const float keep = c_.FontSize();
    const float top = g_.H + s_.headerDrop;
    c_.SetFontSize(std::max(size * HeaderShare(top, {size, size}), kSmallestFittedSize));
    c_.SetCurrentY(top);
    CentredLine(L_ + w_ / 2, Text(row.title));
    CentredLine(L_ + w_ / 2, Text(row.unit));
    c_.SetFontSize(keep);
  }

  void DrawVsHeader(const ColumnRow& row, float size) {
    if (!s_.vsLegend) {
      DrawHeader(row, size);
      return;
    }
    const float keep = c_.FontSize();
    const float top = g_.H + 1.5f;
    const float share = HeaderShare(top, {size, size, size - 1, size - 1});
    c_.SetFontSize(std::max(size * share, kSmallestFittedSize));
    c_.SetCurrentY(top);
    CentredLine(L_ + w_ / 2, Text(row.title));
    CentredLine(L_ + w_ / 2, Text(row.unit));
    c_.SetFontSize(std::max((size - 1) * share, kSmallestFittedSize));
    c_.SetCurrentY(c_.CurrentY() + s_.legendExtraDrop);
    // Each legend word stands where its row's blanks put it, right of its sample line; where
    // that would carry it over the column's right edge it moves left, down to the end of the
    // sample line, and shrinks when even that leaves too little room.
    const float sampleEnd = L_ + 15;
    const float wordsAt = L_ + c_.TextWidth(QString(s_.legendBlanks, QLatin1Char(' ')));
    for (const char* word : {"初期値", "収束値"}) {
      c_.SetCurrentX(std::max(wordsAt, sampleEnd + TextInset()));
      PrintTextWithin(c_, Text(word), sampleEnd + TextInset(), TextRight(), true);
    }
    const float xs[2] = {L_ + 5, sampleEnd};
    const float y1 = g_.H + s_.legendSampleY1, y2 = g_.H + s_.legendSampleY2;
    const float ys1[2] = {y1, y1}, ys2[2] = {y2, y2};
    DrawDashedPolyline(s_.legendDashOn, s_.legendDashOff, xs, ys1, 0, 1, c_);
    DrawDashedPolyline(100000, 0, xs, ys2, 0, 1, c_);
    c_.SetFontSize(keep);
  }

  // ---- Depth column -------------------------------------------------------------------------

  float DepthLabelValue(float coordinate) const {
    if (d_.scale.DepthAxisFormat == 1) {
      const int index = static_cast<int>(std::floor(coordinate + 0.1f));
      return Finite(d_.max.ResBottomDepth[Index(index)]);
    }
    return coordinate;
  }

  // A depth label: the value with the mask "  0.00", after one more blank below 10 m when the
  // row takes it, so that the points stand under each other.
  struct DepthLabelRow {
    float row;
    QString blank;
    QString digits;
  };
  static DepthLabelRow MakeDepthLabel(float row, float value, bool leadingBlank) {
    return {row,
            leadingBlank && value < 10 ? QStringLiteral(" ") : QString(),
            ToQString(FormatMaskSingle(value, "  0.00"))};
  }

  void DrawDepthColumn() {
    const float e = DrawFrame(w_, true);
    const int f = DrawLayerRules(e);
    const float keep = c_.FontSize();
    c_.SetFontSize(s_.depthLabelSize);
    std::vector<DepthLabelRow> labels;
    if (f > 0) {
      const float c0 = std::max(Bc(f - 1), g_.depthMin);
      labels.push_back(MakeDepthLabel(g_.Row(c0), DepthLabelValue(c0), true));
      for (int i = f; i <= nlay_ - 1; ++i) {
        if (Bc(i) >= g_.depthMax) {
          labels.push_back(
              MakeDepthLabel(g_.Row(g_.depthMax), DepthLabelValue(g_.depthMax), false));
          break;
        }
        labels.push_back(
            MakeDepthLabel(g_.Row(Bc(i)), Finite(d_.max.ResBottomDepth[Index(i)]), true));
      }
    }
    // The labels start at the tick ends (or the column's left edge) and end before its right
    // edge. A label too long for that moves left, into its leading blanks, which show nothing;
    // where its digits alone do not fit, every label takes the size at which the widest fits,
    // so that they stay in line.
    const float start = s_.depthLabelsAtLeft ? L_ : e;
    const float right = TextRight();
    float size = s_.depthLabelSize;
    for (const DepthLabelRow& label : labels) {
      size = std::min(size, FittingFontSize(c_, label.digits.trimmed(), size, right - start));
    }
    c_.SetFontSize(size);
    for (const DepthLabelRow& label : labels) {
      const float width = c_.TextWidth(label.blank + label.digits);
      c_.SetCurrentX(std::min(start, right - width));
      c_.SetCurrentY(TextRowY(label.row));
      if (!label.blank.isEmpty()) c_.PrintText(label.blank, false);
      c_.PrintText(label.digits, true);
    }
    c_.SetFontSize(keep);
    DrawHeader(RowOf(ItemDepth), s_.depthHeaderSize);
  }

  // ---- Number columns -----------------------------------------------------------------------

  float LayerValue(int i) const {
    return Finite(n_ == ItemVs ? d_.max.ResInitialVs[Index(i)] : d_.max.ResUnitWeight[Index(i)]);
  }

  // A grid label: centred on its grid line, but kept inside the column, so that the end labels
  // of two neighbouring columns never run together ("400" and "0" read as one).
  void GridLabel(float x, const QString& label) {
    PrintTextWithin(c_, label, TextLeft(), TextRight(), true, CentredOn{x, s_.centreFactor});
  }

  void NumberAt(float row, int layer, const char* mask) {
    const QString t = ToQString(FormatMaskSingle(LayerValue(layer), mask));
    const float keep = c_.FontSize();
    const float left = TextLeft(), right = TextRight();
    c_.SetFontSize(FittingFontSize(c_, t, keep, right - left));
    c_.SetCurrentY(TextRowY(row));
    PrintTextWithin(c_, t, left, right, true, CentredOn{L_ + w_ / 2, s_.centreFactor});
    c_.SetFontSize(keep);
  }

  void DrawLayerValues(const ColumnRow& row) {
    const float e = DrawFrame(w_, false);
    const int f = DrawLayerRules(e);
    const float keepSize = c_.FontSize();
    const std::int16_t keepWidth = c_.DrawWidth();
    c_.SetDrawWidth(1);
    c_.SetFontSize(s_.numberGridLabelSize);
    // The grid of a number column: one millimetre per data unit, drawn only with a positive
    // step and an axis maximum that reaches it (never in the report).
    const float step = TickStep();
    if (step > 0 && std::isfinite(step)) {
      for (int k = 1; k <= kMaxGridLines; ++k) {
        const float v = static_cast<float>(k) * step;
        if (!(v <= AxisMax())) break;
        const float x = L_ + (v - Finite(AxisMin()));
        const float xs[2] = {x, x}, ys[2] = {g_.T, g_.B};
        DrawDashedPolyline(s_.numberGridDashOn, s_.numberGridDashOff, xs, ys, 0, 1, c_);
        const QString label = ToQString(ShortestNumberText(v));
        c_.SetCurrentY(g_.T - s_.numberGridLabelRise);
        GridLabel(x, label);
      }
    }
    c_.SetFontSize(s_.numberValueSize);
    if (f > 0) {
      if (Bc(f) > g_.depthMax) {
        // The whole range lies inside layer f: its value stands in the middle of the range.
        NumberAt(g_.Row((g_.depthMin + g_.depthMax) / 2), f, row.mask);
      } else {
        if (!s_.firstValueOnlyBelowTop || Bc(f) - g_.depthMin > 0.00001f) {
          NumberAt(g_.Row((g_.depthMin + Bc(f)) / 2), f, row.mask);
        }
        for (int i = f + 1;; ++i) {
          if (i > nlay_ - 1) {
            if (std::fabs(g_.depthMax - Bc(nlay_ - 1)) < 0.00001f) {
              NumberAt(g_.B + s_.baseRowDrop, nlay_, row.mask);
              c_.Box(L_, s_.baseBoxFromHeaderTop ? g_.H : g_.T, e, g_.B + s_.baseBoxDrop);
            }
            break;
          }
          if (Bc(i) - g_.depthMax > 0.00001f) {
            const float middle = (g_.depthMax + Bc(i - 1)) / 2;
            if (middle != g_.depthMax) NumberAt(g_.Row(middle), i, row.mask);
            break;
          }
          NumberAt(g_.Row(Cc(i)), i, row.mask);
        }
      }
    }
    c_.SetFontSize(keepSize);
    c_.SetDrawWidth(keepWidth);
  }

  // ---- Profile columns ----------------------------------------------------------------------

  float DataMax(MaxColumn column, int lastRow) const {
    float m = 0;
    for (int i = 1; i <= lastRow; ++i) m = std::max(m, Row(column, i));
    return m;
  }

  void DrawGrid(float labelSize) {
    c_.SetFontSize(labelSize);
    const float step = TickStep();
    if (!(step > 0) || !std::isfinite(step)) return;
    // Neighbouring labels stand one step apart, the end ones kept inside the column: where two
    // of them would run together ("150300") all of them shrink until they stand apart.
    std::vector<std::pair<float, QString>> labels;
    for (int k = s_.firstGridIndex; k <= s_.firstGridIndex + kMaxGridLines; ++k) {
      const float v = static_cast<float>(k) * step;
      if (v > axisMax_) break;
      labels.emplace_back(X(v), ToQString(ShortestNumberText(v)));
    }
    float size = labelSize;
    for (int attempt = 0; attempt < 12 && size > kSmallestFittedSize; ++attempt) {
      c_.SetFontSize(size);
      bool apart = true;
      float previousRight = -std::numeric_limits<float>::infinity();
      for (const auto& [x, label] : labels) {
        const float from =
            TextStartWithin(c_, label, TextLeft(), TextRight(), CentredOn{x, s_.centreFactor});
        if (from < previousRight + TextInset()) apart = false;
        previousRight = from + c_.TextWidth(label);
      }
      if (apart) break;
      size = std::max(size * 0.9f, kSmallestFittedSize);
    }
    c_.SetFontSize(size);
    for (int k = s_.firstGridIndex; k <= s_.firstGridIndex + kMaxGridLines; ++k) {
      const float v = static_cast<float>(k) * step;
      if (v > axisMax_) break;
      ProfileGridLine(X(v), ToQString(ShortestNumberText(v)));
    }
  }

  // One grid line of a profile column, dashed from the plot top to its bottom, and its label
  // above the plot top.
  void ProfileGridLine(float x, const QString& label) {
    const float xs[2] = {x, x}, ys[2] = {g_.T, g_.B};
    DrawDashedPolyline(s_.gridDashOn, s_.gridDashOff, xs, ys, 0, 1, c_);
    c_.SetCurrentY(g_.T - s_.gridLabelRise);
    GridLabel(x, label);
  }

  // Boundary polyline: one point per layer top, from DepthMin down to DepthMax.
  void DrawBoundaryPolyline(MaxColumn column, int f) {
    const float start =
        Interpolate(g_.depthMin, Bc(f - 1), Row(column, f), Bc(f), Row(column, f + 1));
    c_.MoveTo(X(start), g_.T);
    for (int i = f + 1; i <= nlay_; ++i) {
      if (Bc(i - 1) > g_.depthMax) {
        const float v =
            Interpolate(g_.depthMax, Bc(i - 2), Row(column, i - 1), Bc(i - 1), Row(column, i));
        c_.LineTo(X(v), g_.Row(g_.depthMax));
        return;
      }
      c_.LineTo(X(Row(column, i)), g_.Row(Bc(i - 1)));
    }
  }

  // Staircase: one constant value per layer, as a list of points.
  std::vector<float> StairXs_, StairYs_;
  void BuildStaircase(MaxColumn column, int f) {
    StairXs_.assign(1, X(Row(column, f)));
    StairYs_.assign(1, g_.T);
    for (int i = f; i <= nlay_ - 1; ++i) {
      const float x = X(Row(column, i));
      StairXs_.push_back(x);
      StairYs_.push_back(StairYs_.back());
      if (Bc(i) > g_.depthMax) {
        StairXs_.push_back(x);
        StairYs_.push_back(g_.Row(g_.depthMax));
        return;
      }
      StairXs_.push_back(x);
      StairYs_.push_back(g_.Row(Bc(i)));
      if (Bc(i) == g_.depthMax) return;
    }
  }
  void DrawStaircase(MaxColumn column, int f) {
    BuildStaircase(column, f);
    c_.MoveTo(StairXs_[0], StairYs_[0]);
    for (std::size_t p = 1; p < StairXs_.size(); ++p) c_.LineTo(StairXs_[p], StairYs_[p]);
  }

  // Mid-depth polyline: one point per layer centre; above the first centre it starts from 0 at
  // the surface (row 0 at CentreCoord[0], both 0).
  void DrawMidDepthPolyline(MaxColumn column, int f) {
    int g = f;
    if (Cc(g) < g_.depthMin) ++g;
    if (g > nlay_ - 1) return;  // the range lies below the last layer centre: no point in it
    const float s = Interpolate(g_.depthMin, Cc(g - 1), Row(column, g - 1), Cc(g), Row(column, g));
    c_.MoveTo(X(s), g_.T);
    for (int i = g; i <= nlay_ - 1; ++i) {
      if (Cc(i) > g_.depthMax) {
        const float v =
            Interpolate(g_.depthMax, Cc(i - 1), Row(column, i - 1), Cc(i), Row(column, i));
        c_.LineTo(X(v), g_.Row(g_.depthMax));
        return;
      }
      c_.LineTo(X(Row(column, i)), g_.Row(Cc(i)));
    }
  }

  void DrawProfile(const ColumnRow& row, Engine engine) {
    // Every profile row names its column.
    const MaxColumn column = *row.dataColumn;
    const int lastLayerRow = nlay_ - 1;
    float m = 0;
    float niceArgument = 0;
    switch (engine) {
      case Engine::Boundary:
        m = DataMax(column, nlay_);
        niceArgument = m;
        break;
      case Engine::Steps:
        m = DataMax(column, lastLayerRow);
        niceArgument = 1.3f * m;
        break;
      case Engine::MidDepth:
      case Engine::VsPair:
        m = DataMax(column, lastLayerRow);
        niceArgument = m;
        break;
      case Engine::Damping:
        m = std::max(DataMax(MaxColumn::InitDamping, lastLayerRow),
                     DataMax(MaxColumn::ConvDamping, lastLayerRow));
        niceArgument = m;
        break;
    }
    ApplyAutomaticAxis(d_.view, n_, m, niceArgument, s_);
    axisMin_ = Finite(AxisMin());
    axisMax_ = Finite(AxisMax());
    mmPerUnit_ = w_ / (axisMax_ - axisMin_);
    if (!(axisMax_ > axisMin_) || !std::isfinite(mmPerUnit_)) {
      // An axis without a usable span (stored by another window): drawn on 0 .. 1, unstored.
      axisMax_ = 1;
      axisMin_ = -0.15f;
      mmPerUnit_ = w_ / (axisMax_ - axisMin_);
    }

    const float e = DrawFrame(w_, false);
    const int f = DrawLayerRules(e);
    const float keepSize = c_.FontSize();
    const std::int16_t keepWidth = c_.DrawWidth();
    c_.SetDrawWidth(1);
    DrawGrid(engine == Engine::Boundary ? s_.boundaryLabelSize : s_.profileLabelSize);
    if (f > 0) {
      switch (engine) {
        case Engine::Boundary:
          c_.SetDrawWidth(s_.curveWidth);
          DrawBoundaryPolyline(column, f);
          break;
        case Engine::Steps:
          c_.SetDrawWidth(s_.curveWidth);
          DrawStaircase(column, f);
          break;
        case Engine::MidDepth:
          c_.SetDrawWidth(s_.curveWidth);
          DrawMidDepthPolyline(column, f);
          break;
        case Engine::VsPair:
          c_.SetDrawWidth(s_.initialVsWidth);
          BuildStaircase(MaxColumn::InitVs, f);
          DrawDashedPolyline(s_.initialVsDashOn,
                             s_.initialVsDashOff,
                             StairXs_,
                             StairYs_,
                             0,
                             static_cast<std::int32_t>(StairXs_.size()) - 1,
                             c_);
          c_.SetDrawWidth(s_.curveWidth);
          DrawStaircase(MaxColumn::ConvVs, f);
          break;
        case Engine::Damping:
          c_.SetDrawWidth(s_.curveWidth);
          DrawStaircase(MaxColumn::ConvDamping, f);
          break;
      }
    }
    // The Vs pair draws its header (with the legend samples) in the converged curve's width.
    if (engine == Engine::VsPair) {
      c_.SetDrawWidth(s_.curveWidth);
      DrawVsHeader(row, s_.profileHeaderSize);
    }
    c_.SetFontSize(keepSize);
    c_.SetDrawWidth(keepWidth);
  }

  PlotCanvas& c_;
  const DepthFigureData& d_;
  const DepthPageStyle& s_;
  DepthGeometry g_;
  int nlay_;
  int n_;
  float L_;
  float w_;
  float axisMin_ = 0, axisMax_ = 1, mmPerUnit_ = 0;
  bool logAxis_ = false;
};

}  // namespace

DepthPageStyle DepthPageStyle::ReportScreen() {
  return DepthPageStyle{};
}

DepthPageStyle DepthPageStyle::ReportPaper() {
  DepthPageStyle s;
  s.centreFactor = kCentreFactorPaper;
  s.depthLabelSize = 9;
  s.depthHeaderSize = 9;
  s.numberHeaderSize = 8;
  s.profileHeaderSize = 9;
  s.numberValueSize = 9;
  s.numberGridLabelSize = 9;
  s.boundaryLabelSize = 8;
  s.profileLabelSize = 9;
  s.curveWidth = 6;
  s.initialVsWidth = 5;
  s.legendBlanks = 12;
  s.legendExtraDrop = 1;
  s.legendSampleY1 = 10;
  s.legendSampleY2 = 13;
  s.titleY = 185;
  s.titleSize = 12;
  return s;
}

namespace {

// Twips of the viewer's pictures in the viewer's millimetres (296 mm over its 8000 twips).
constexpr float ViewerTwips(float twips) {
  return twips * 296.0f / 8000.0f;
}

DepthPageStyle ViewerCommon() {
  DepthPageStyle s;
  s.numberHeaderSize = 7;
  s.profileHeaderSize = 7;
  s.depthHeaderSize = 7;
  s.vsLegend = false;
  s.firstGridIndex = 1;
  s.axisRule = DepthAxisRule::FillAutomatic;
  return s;
}

}  // namespace

DepthPageStyle DepthPageStyle::ViewerScreen() {
  DepthPageStyle s = ViewerCommon();
  // Text is centred by 10 twips per point and byte, as on the pictures of the viewer.
  s.centreFactor = ViewerTwips(10);
  s.rowOffsetFactor = ViewerTwips(10);
  s.headerDrop = ViewerTwips(50);
  s.frameRightInset = ViewerTwips(15);
  s.depthLabelsAtLeft = true;
  s.firstValueOnlyBelowTop = true;
  s.baseRowDrop = ViewerTwips(100);
  s.baseBoxDrop = ViewerTwips(200);
  s.baseBoxFromHeaderTop = true;
  s.boundaryLabelSize = 6;
  s.profileLabelSize = 6;
  s.gridLabelRise = ViewerTwips(130);
  s.gridDashOn = s.gridDashOff = ViewerTwips(20);
  s.initialVsDashOn = ViewerTwips(60);
  s.initialVsDashOff = ViewerTwips(30);
  s.curveWidth = 2;
  s.initialVsWidth = 1;
  return s;
}

DepthPageStyle DepthPageStyle::ViewerPaper() {
  DepthPageStyle s = ViewerCommon();
  s.centreFactor = kCentreFactorPaper;
  s.depthLabelSize = 9;
  s.depthHeaderSize = 9;
  s.numberHeaderSize = 9;
  s.profileHeaderSize = 9;
  s.numberValueSize = 9;
  s.boundaryLabelSize = 9;
  s.profileLabelSize = 9;
  s.curveWidth = 6;
  s.initialVsWidth = 1;
  s.axisRule = DepthAxisRule::FillAutomaticMaximum;
  return s;
}

QString DepthPageTitle() {
  return QString::fromUtf8("図-       深度方向最大値分布図");
}

DepthPageShape LoadDepthPageShape(const DepthScaleSettings& scale) {
  DepthPageShape shape;
  if (scale.DepthAxisLengthMm > 150) {
    shape.widthTwips = 6386;
    shape.heightTwips = 9000;
    shape.scaleHeight = 420;
  } else {
    shape.widthTwips = 9000;
    shape.heightTwips = 6386;
    shape.scaleHeight = 210;
  }
  return shape;
}

std::optional<DepthPageShape> FitDepthPageShape(int innerWidthTwips, int innerHeightTwips) {
  const int w = innerWidthTwips - 350;
  const int h = innerHeightTwips - 350;
  if (w <= 0 || h <= 0) return std::nullopt;
  DepthPageShape shape;
  shape.widthTwips = w;
  shape.heightTwips = h;
  return shape;
}

DepthGeometry DepthGeometryFor(const DepthScaleSettings& scale, const DepthPageFrame& frame) {
  DepthGeometry g;
  g.H = Finite(frame.HeaderTopTwips * frame.MmPerTwip);
  g.T = g.H + Finite(frame.HeaderHeightMm);
  g.depthMin = Finite(scale.DepthMin);
  g.depthMax = Finite(scale.DepthMax);
  const float length = Finite(scale.DepthAxisLengthMm);
  const float span = Finite(frame.DepthSpan);
  g.depthScaled = span > 0 && std::isfinite(length / span);
  g.mmPerDepth = g.depthScaled ? length / span : 0;
  g.B = g.T + (g.depthScaled ? span * g.mmPerDepth : length);
  return g;
}

void ApplyAutomaticAxis(DepthViewSettings& view,
                        int n,
                        float dataMax,
                        float niceArgument,
                        const DepthPageStyle& style) {
  const auto i = static_cast<std::size_t>(n);
  // Capped so that 1.3 x the maximum stays a finite single; a maximum too small to give the
  // column a finite scale counts as none.
  const float m = std::min(Finite(dataMax), 1e37f);
  if (style.axisRule != DepthAxisRule::RecomputeEveryDrawing) {
    // A stored axis is the user's (or another window's) and is used as it stands; a column
    // without a positive value keeps its automatic axis and is drawn on 0 .. 1.
    if (view.AxisMax[i] != 0 || m < kSmallestAxisMaximum) return;
    view.AxisMax[i] = 1.3f * m;
    if (style.axisRule == DepthAxisRule::FillAutomatic && view.TickStep[i] == 0) {
      view.TickStep[i] = NiceCeiling(std::min(m, 2e19f)) / 2;
    }
    return;
  }
  if (m >= kSmallestAxisMaximum) {
    view.AxisMax[i] = 1.3f * m;
  } else {
    // A column without a positive value (a zero record, zero damping) has no scale of its
    // own: the axis 0 .. 1 is used, and the profile stands on its zero line.
    view.AxisMax[i] = 1;
  }
  view.AxisMin[i] = -0.15f * view.AxisMax[i];
  // A stored step is kept while the axis holds between one and kMaxGridLines of its steps;
  // one left from another run (or the viewer) that no longer fits is chosen anew.
  const float step = view.TickStep[i];
  const bool fits = step > 0 && std::isfinite(step) && step <= view.AxisMax[i] &&
                    view.AxisMax[i] / step <= static_cast<float>(kMaxGridLines);
  if (!fits) {
    const float nice = Finite(niceArgument);
    view.TickStep[i] =
        m >= kSmallestAxisMaximum && nice > 0 ? NiceCeiling(std::min(nice, 2e19f)) / 2 : 0.5f;
  }
}

void DrawDepthColumn(PlotCanvas& canvas,
                     const DepthFigureData& data,
                     const DepthPageFrame& frame,
                     const DepthPageStyle& style,
                     int item,
                     float left) {
  if (item >= 1 && item <= kDepthItemCount) {
    Column(canvas, data, frame, style, item, Finite(left)).Draw();
  }
}

void PlotMidDepthLogProfile(PlotCanvas& canvas,
                            const DepthFigureData& data,
                            const DepthPageFrame& frame,
                            const DepthPageStyle& style,
                            MaxColumn column,
                            int item,
                            float left) {
  if (item < 1 || item > kDepthItemCount) return;
  Column(canvas, data, frame, style, item, Finite(left)).DrawLogProfile(column);
}

void DrawDepthColumnsInOrder(PlotCanvas& canvas,
                             const DepthFigureData& data,
                             const DepthPageFrame& frame,
                             const DepthPageStyle& style,
                             std::span<const std::int16_t> items,
                             float firstLeft) {
  float left = firstLeft;
  for (const std::int16_t n : items) {
    DrawDepthColumn(canvas, data, frame, style, n, left);
    const int widthIndex = n >= 0 && n <= 20 ? n : 0;
    left += Finite(data.view.ItemWidthMm[static_cast<std::size_t>(widthIndex)]);
  }
}

void DrawDepthColumns(PlotCanvas& canvas,
                      const DepthFigureData& data,
                      const DepthPageFrame& frame,
                      const DepthPageStyle& style) {
  const std::span<const std::int16_t> order(data.view.ColumnOrder);
  DrawDepthColumnsInOrder(canvas, data, frame, style, order.subspan(1, kDepthItemCount), 15);
}

void DrawDepthPage(PlotCanvas& canvas,
                   const DepthFigureData& data,
                   const DepthPageFrame& frame,
                   const DepthPageStyle& style) {
  DrawDepthColumns(canvas, data, frame, style);
  const float keep = canvas.FontSize();
  if (style.titleSize > 0) canvas.SetFontSize(style.titleSize);
  canvas.MoveTo(style.titleX, style.titleY);
  canvas.PrintText(DepthPageTitle(), true);
  canvas.SetFontSize(keep);
}

void SetUpDepthPaper(PlotCanvas& canvas, const DepthScaleSettings& scale) {
  canvas.ScaleMillimetres();
  const std::int16_t paper = scale.DepthAxisLengthMm > 150 ? PageSetup::kA3 : PageSetup::kA4;
  canvas.SetPaperSize(paper);
  canvas.SetOrientation(paper == PageSetup::kA3 ? PageSetup::kPortrait : PageSetup::kLandscape);
  canvas.SetFontName(GothicName());
}

void PrintDepthPage(PlotCanvas& canvas,
                    const DepthFigureData& data,
                    const DepthPageFrame& frame,
                    const DepthPageStyle& style) {
  SetUpDepthPaper(canvas, data.scale);
  DrawDepthPage(canvas, data, frame, style);
  canvas.NewPage();
}

}  // namespace grova
