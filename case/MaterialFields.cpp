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
                             bool deckOnlyWhenFirstIsZero = false) {
  return MaterialField{name, stored, deck, column, column + 9, deckOnlyWhenFirstIsZero};
}

constexpr std::array kElasticFields{
    MaterialField{"DMP", &MaterialTable::DMP, &DeckMaterial::DMP, 1, 80},
};
constexpr std::array kHDFields{
    Real("GammaRef", &MaterialTable::GammaRef, &DeckMaterial::GammaRef, 1),
    Real("HMaxEq", &MaterialTable::HMaxEq, &DeckMaterial::HMaxEq, 11),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 21),
};
constexpr std::array kHyperbolicFields{
    Real("GammaRef", &MaterialTable::GammaRef, &DeckMaterial::GammaRef, 1),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 11),
    Real("Cohesion", &MaterialTable::Cohesion, &DeckMaterial::Cohesion, 21, true),
    Real("FrictionAngle", &MaterialTable::FrictionAngle, &DeckMaterial::FrictionAngle, 31, true),
};
constexpr std::array kRambergOsgoodFields{
    Real("TfRO", &MaterialTable::TfRO, &DeckMaterial::TfRO, 1),
    Real("AlphaRO", &MaterialTable::AlphaRO, &DeckMaterial::AlphaRO, 11),
    Real("BetaRO", &MaterialTable::BetaRO, &DeckMaterial::BetaRO, 21),
    Real("HMinEq", &MaterialTable::HMinEq, &DeckMaterial::HMinEq, 31),
};
constexpr std::array kTableConfinedFields{
    Real("Type11Value1", &MaterialTable::Type11Value1, &DeckMaterial::Type11Value1, 1),
    Real("CoefA", &MaterialTable::CoefA, &DeckMaterial::CoefA, 11),
    Real("CoefB", &MaterialTable::CoefB, &DeckMaterial::CoefB, 21),
    Real("ExpAM", &MaterialTable::ExpAM, &DeckMaterial::ExpAM, 31),
    Real("ExpAN", &MaterialTable::ExpAN, &DeckMaterial::ExpAN, 41),
};
constexpr std::array kPortFields{
    Real("PlasticityIndex", &MaterialTable::PlasticityIndex, &DeckMaterial::PlasticityIndex, 1),
    Real("K0", &MaterialTable::K0, &DeckMaterial::K0, 11),
    Real("PressureUnit", &MaterialTable::PressureUnit, &DeckMaterial::PressureUnit, 21),
};
constexpr std::array kYasudaYamaguchiFields{
    Real("D50", &MaterialTable::D50, &DeckMaterial::D50, 1),
    Real("K0", &MaterialTable::K0, &DeckMaterial::K0, 11),
    Real("PressureUnit", &MaterialTable::PressureUnit, &DeckMaterial::PressureUnit, 21),
    Real("HMinEq13", &MaterialTable::HMinEq13, &DeckMaterial::HMinEq13, 31),
    Real("HMaxEq13", &MaterialTable::HMaxEq13, &DeckMaterial::HMaxEq13, 41),
};
constexpr std::array kPwriClayFields{
    Real("K0", &MaterialTable::K0, &DeckMaterial::K0, 1),
    Real("PressureUnit", &MaterialTable::PressureUnit, &DeckMaterial::PressureUnit, 11),
};
constexpr std::array kPwriSandFields{
    Real("HMaxEq", &MaterialTable::HMaxEq, &DeckMaterial::HMaxEq, 1),
    Real("K0", &MaterialTable::K0, &DeckMaterial::K0, 11),
    Real("PressureUnit", &MaterialTable::PressureUnit, &DeckMaterial::PressureUnit, 21),
};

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

}  // namespace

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
