// The names the command line's choice options take stand for the values the run names back by them: in
// its messages and on the command lines of its workers.
#include "tools/quilmorph/optionChoices.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "binding/faceBindInput.h"

namespace {

template <typename E, typename NameOf>
void expectNamesGiveTheirValues(const Choices<E>& choices, NameOf nameOf) {
  std::set<E> values;
  for (const auto& [name, value] : choices) {
    EXPECT_EQ(name, nameOf(value));
    values.insert(value);
  }
  EXPECT_EQ(choices.size(), values.size());
}

TEST(OptionChoicesTest, EachNameStandsForTheValueOfThatName) {
  expectNamesGiveTheirValues(methodChoices(),
                             [](quil::io::BindingMethod m) { return std::string(bindingMethodName(m)); });
  expectNamesGiveTheirValues(searchChoices(), [](SearchKind s) { return std::string(searchKindName(s)); });
  expectNamesGiveTheirValues(normalsChoices(), [](NormalsMode n) { return std::string(normalsModeName(n)); });
}

}  // namespace
