/*
 * Builds the constant tables that tie each material parameter to three places: a member of the
 * case's table, a member of a deck's material and a column range on the deck's card. Small
 * constexpr helpers fill the per-type arrays, a list of types points at those arrays, and a
 * separate array holds the reals of the second card. The functions at the end hand out views of
 * this static data or a pointer into it, so callers own nothing and must not free anything.
 */
#include "case/MaterialFields.h"

#include <array>

#include "case/SolverDeckReader.h"

namespace grova {
namespace {

// A 10-column real of the type card from `column`.
constexpr MaterialField Real(const char* name,
                             Numbered<float, kMaxMaterials> MaterialTable::*stored,
                             float DeckMaterial::*deck,
                             int column,
                             const char* caption,
                             bool deckOnlyWhenFirstIsZero = false) {
  // Columns are 1-based and inclusive, so a field that starts at 11 ends at 20 and the next one
  // may start at 21.
  return MaterialField{name, stored, deck, column, column + 9, deckOnlyWhenFirstIsZero, caption};
}

// The two values of the pressure-dependent models that turn the vertical confining pressure
// into their stress.
constexpr MaterialField K0(int column) {
  return Real("K0", &MaterialTable::K0, &DeckMaterial::K0, column, "静止土圧係数");
}
// The column is a parameter because the place differs by type: 21 where another value and K0 come
// first, 11 where K0 opens the card.
constexpr MaterialField PressureUnit(int column) {
  return Real("PressureUnit",
              &MaterialTable::PressureUnit,
              &DeckMaterial::PressureUnit,
              column,
              "1kgf/cm2を現在の単位系で表した値");
}
constexpr const char* kLeastDampingCaption = "最小の減衰比(%)";

// Not built with Real: a free-form number may stand anywhere on the card, so its range is all 80
// columns instead of 10.
constexpr std::array kElasticFields{
    MaterialField{"DMP", &MaterialTable::DMP, &DeckMaterial::DMP, 1, 80},
};
constexpr std::array kHDFields{
    Real("GammaRef", &MaterialTable::GammaRef, &DeckMaterial::GammaRef, 1, "基準ひずみ"),
    Real("HMaxEq", &MaterialTable::HMaxEq, &DeckMaterial::HMaxEq, 11, "最大等価減衰定数(%)"),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 21, "最小等価減衰定数(%)"),
};
// GammaRef has to stay first, because the flag on Cohesion and FrictionAngle tests the type's
// first value. With a GammaRef of 0.001 the deck leaves both out; with 0 it carries them in
// columns 21 to 40.
constexpr std::array kHyperbolicFields{
    Real("GammaRef", &MaterialTable::GammaRef, &DeckMaterial::GammaRef, 1, "基準ひずみ"),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 11, kLeastDampingCaption),
    Real("Cohesion", &MaterialTable::Cohesion, &DeckMaterial::Cohesion, 21, "粘着力", true),
    Real("FrictionAngle",
         &MaterialTable::FrictionAngle,
         &DeckMaterial::FrictionAngle,
         31,
         "内部摩擦角（度）",
         true),
};
constexpr std::array kRambergOsgoodFields{
    Real("TfRO", &MaterialTable::TfRO, &DeckMaterial::TfRO, 1, "せん断強度τf"),
    Real("AlphaRO", &MaterialTable::AlphaRO, &DeckMaterial::AlphaRO, 11, "α"),
    Real("BetaRO", &MaterialTable::BetaRO, &DeckMaterial::BetaRO, 21, "β"),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 31, kLeastDampingCaption),
};
constexpr std::array kTableConfinedFields{
    Real("Type11Value1", &MaterialTable::Type11Value1, &DeckMaterial::Type11Value1, 1, nullptr),
    Real("CoefA", &MaterialTable::CoefA, &DeckMaterial::CoefA, 11, nullptr),
    Real("CoefB", &MaterialTable::CoefB, &DeckMaterial::CoefB, 21, nullptr),
    Real("ExpAM", &MaterialTable::ExpAM, &DeckMaterial::ExpAM, 31, nullptr),
    Real("ExpAN", &MaterialTable::ExpAN, &DeckMaterial::ExpAN, 41, nullptr),
};
constexpr std::array kPortFields{
    Real("PlasticityIndex",
         &MaterialTable::PlasticityIndex,
         &DeckMaterial::PlasticityIndex,
         1,
         "塑性指数"),
    K0(11),
    PressureUnit(21),
};
constexpr std::array kYasudaYamaguchiFields{
    Real("D50", &MaterialTable::D50, &DeckMaterial::D50, 1, "平均粒径(mm)"),
    K0(11),
    PressureUnit(21),
    Real("HMinEq13", &MaterialTable::HMinEq13, &DeckMaterial::HMinEq13, 31, nullptr),
    Real("HMaxEq13", &MaterialTable::HMaxEq13, &DeckMaterial::HMaxEq13, 41, nullptr),
};
constexpr std::array kPwriClayFields{
    K0(1),
    PressureUnit(11),
};
constexpr std::array kPwriSandFields{
    Real("HMaxEq", &MaterialTable::HMaxEq, &DeckMaterial::HMaxEq, 1, "最大減衰定数比(%)"),
    K0(11),
    PressureUnit(21),
};

// Each entry views one of the arrays above. MatTable has no fields of its own but still needs an
// entry, since its pointTable flag is what announces the points that follow.
const std::array kTypes{
    MaterialTypeFields{MatElastic, kElasticFields, true, false},
    MaterialTypeFields{MatHD, kHDFields},
    MaterialTypeFields{MatHyperbolic, kHyperbolicFields},
    MaterialTypeFields{MatRambergOsgood, kRambergOsgoodFields},
    MaterialTypeFields{MatTable, {}, false, true},
    MaterialTypeFields{MatTableConfined, kTableConfinedFields, false, true},
    MaterialTypeFields{MatPort, kPortFields},
    MaterialTypeFields{MatYasudaYamaguchi, kYasudaYamaguchiFields},
    MaterialTypeFields{MatPwriClay, kPwriClayFields},
    MaterialTypeFields{MatPwriSand, kPwriSandFields},
};

constexpr MaterialOption Option(const char* name,
                                Numbered<float, kMaxMaterials> MaterialTable::*stored,
                                float DeckMaterial::*deck,
                                int column,
                                DeckOptionRule rule) {
  return MaterialOption{name, stored, deck, column, column + 9, rule};
}

using enum DeckOptionRule;
// Eight fields of 10 columns fill the card from 1 to 80, so there is no room for a ninth. The
// rules treat the same value differently: a 1 in HDMPF is left blank while a 1 in HMIN is written,
// and a negative SIGM0 is written while a negative ROW is not.
constexpr std::array kOptions{
    Option("ROW", &MaterialTable::ROW, &DeckMaterial::ROW, 1, kIfPositive),
    Option("HDMPF", &MaterialTable::HDMPF, &DeckMaterial::HDMPF, 11, kBlankWhenOne),
    Option("HMIN", &MaterialTable::HMIN, &DeckMaterial::HMIN, 21, kOnlyWhenOne),
    Option("HSCAT", &MaterialTable::HSCAT, &DeckMaterial::HSCAT, 31, kIfPositive),
    Option("HVOGT", &MaterialTable::HVOGT, &DeckMaterial::HVOGT, 41, kIfPositive),
    Option("MALPHA", &MaterialTable::MALPHA, &DeckMaterial::MALPHA, 51, kIfPositive),
    Option("SIGM0", &MaterialTable::SIGM0, &DeckMaterial::SIGM0, 61, kIfNonZero),
    Option("GMXPWR", &MaterialTable::GMXPWR, &DeckMaterial::GMXPWR, 71, kIfNonZero),
};

}  // namespace

std::span<const MaterialOption> MaterialOptionFields() {
  return kOptions;
}

// The scan returns the first match, so a second entry for the same type would never be reached. A
// caller cannot tell a known type without values from an unknown code, as both give nullptr.
const MaterialTypeFields* FieldsOfMaterialType(int type) {
  for (const MaterialTypeFields& t : kTypes) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

std::span<const MaterialTypeFields> MaterialTypeDescriptions() {
  return kTypes;
}

}  // namespace grova
