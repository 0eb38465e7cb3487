/*
 * Checks that the loading dictionary carries the request and cache types and the view, and that
 * releasing the view's last owner drops only the view.
 */
#include "core/net/QLLoadParameter.h"

#include <gtest/gtest.h>

#include "ui/View.h"

TEST(QLLoadParameterTest, DictionaryCarriesTheTypesAndTheViewWhileItLives) {
  QLLoadParameter parameter;
  EXPECT_EQ(parameter.toDictionary().loadingView, nullptr);  // never set

  auto view = std::make_shared<ui::View>();
  parameter.setInView(view);
  parameter.setRequestType(2);
  parameter.setCacheType(1);
  // The load type has no field in the dictionary, so only the request and cache types are checked.
  parameter.setLoadType(1);
  {
    auto dic = parameter.toDictionary();
    EXPECT_EQ(dic.loadingType, 2);
    EXPECT_EQ(dic.loadingView, view);
    EXPECT_EQ(dic.returnType, 1);
  }

  view.reset();
  EXPECT_EQ(parameter.toDictionary().loadingView, nullptr);  // held weakly
  EXPECT_EQ(parameter.toDictionary().loadingType, 2);
}
