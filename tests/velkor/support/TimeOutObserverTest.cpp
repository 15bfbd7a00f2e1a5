#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "velkor/support/TimeOutObserver.h"

TEST(TimeOutObserverTest, KeepsTheLastReport) {
  TimeOutObserver observer(0, static_cast<EnumCodeCovered>(0));
  EXPECT_EQ(observer.timeOutValue, 0);
  std::vector<IObserver*> attached = {&observer};
  for (IObserver* o : attached) o->Update(180, static_cast<EnumCodeCovered>(7));
  EXPECT_EQ(observer.timeOutValue, 180);
  EXPECT_EQ(observer.codeCovered, 7);
  observer.Update(-1, static_cast<EnumCodeCovered>(2));
  EXPECT_EQ(observer.timeOutValue, -1);
  EXPECT_EQ(observer.codeCovered, 2);
}
