/*
 * Checks the descriptions of the material cards column by column, and the reset of the values they
 * describe. Two tests walk descriptions in order and carry the next expected column along, so a
 * gap, an overlap or a swapped pair of fields fails. The last test writes through member pointers
 * into the material table and expects ResetCaseDefaults to bring back zeros.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"
#include "case/MaterialFields.h"

namespace grova {
namespace {

TEST(MaterialFields, EachTypeIsDescribedOnceWithItsFieldsInCardOrder) {
  std::set<int> types;
  for (const MaterialTypeFields& t : MaterialTypeDescriptions()) {
    EXPECT_TRUE(types.insert(t.type).second) << t.type;
    // Compares addresses, so the lookup must hand out the list's own element, and the list must
    // stay the same object between calls.
    EXPECT_EQ(FieldsOfMaterialType(t.type), &t);
    int next = 1;
    for (const MaterialField& f : t.fields) {
      EXPECT_EQ(f.firstColumn, next) << t.type << " " << f.name;
      EXPECT_LE(f.firstColumn, f.lastColumn) << f.name;
      EXPECT_LE(f.lastColumn, 80) << f.name;
      next = f.lastColumn + 1;
    }
  }
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 10, 11, 12, 13, 14, 16}));
  // The standard curves carry no values of their own.
  EXPECT_EQ(FieldsOfMaterialType(MatStdClay), nullptr);
  EXPECT_EQ(FieldsOfMaterialType(MatStdSand), nullptr);
  EXPECT_EQ(FieldsOfMaterialType(MatElastic)->fields.size(), 1u);
  EXPECT_TRUE(FieldsOfMaterialType(MatElastic)->freeNumberCard);
  EXPECT_TRUE(FieldsOfMaterialType(MatTable)->pointTable);
  EXPECT_TRUE(FieldsOfMaterialType(MatTableConfined)->pointTable);
}

TEST(MaterialFields, TheSecondCardHoldsItsEightRealsSideBySide) {
  std::vector<std::string> names;
  int next = 1;
  for (const MaterialOption& o : MaterialOptionFields()) {
    names.emplace_back(o.name);
    EXPECT_EQ(o.firstColumn, next) << o.name;
    // Ten columns a real: ROW takes 1 to 10 and GMXPWR, the eighth, 71 to 80.
    EXPECT_EQ(o.lastColumn, next + 9) << o.name;
    next = o.lastColumn + 1;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "ROW", "HDMPF", "HMIN", "HSCAT", "HVOGT", "MALPHA", "SIGM0", "GMXPWR"}));
}

TEST(MaterialFields, NewCaseClearsEveryValueOfEveryType) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  MaterialTable& m = c->materials;
  m.NMAT = 1;
  using Values = Numbered<float, kMaxMaterials> MaterialTable::*;
  const std::initializer_list<Values> values = {
      &MaterialTable::DMP,          &MaterialTable::GammaRef,     &MaterialTable::HMaxEq,
      &MaterialTable::HMinEq,       &MaterialTable::Cohesion,     &MaterialTable::FrictionAngle,
      &MaterialTable::TfRO,         &MaterialTable::AlphaRO,      &MaterialTable::BetaRO,
      &MaterialTable::Type11Value1, &MaterialTable::CoefA,        &MaterialTable::CoefB,
      &MaterialTable::ExpAM,        &MaterialTable::ExpAN,        &MaterialTable::PlasticityIndex,
      &MaterialTable::K0,           &MaterialTable::PressureUnit, &MaterialTable::D50,
      &MaterialTable::HMinEq13,     &MaterialTable::HMaxEq13,     &MaterialTable::ROW,
      &MaterialTable::HDMPF,        &MaterialTable::HMIN,         &MaterialTable::HSCAT,
      &MaterialTable::HVOGT,        &MaterialTable::MALPHA,       &MaterialTable::SIGM0,
      &MaterialTable::GMXPWR};
  // Slot 1 is the one NMAT = 1 covers. A member left out of the list above goes unchecked, so a
  // new per-material float has to be added there.
  for (Values member : values) (m.*member)[1] = 7;
  ResetCaseDefaults(*c);
  for (Values member : values) EXPECT_EQ((m.*member)[1], 0.0f);
}

}  // namespace
}  // namespace grova
