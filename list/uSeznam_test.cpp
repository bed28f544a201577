#include "uSeznam.h"

#include <gtest/gtest.h>

TEST(Seznam, NovyJePrazdny) {
  tSeznam s;
  EXPECT_TRUE(s.JePrazdny());
  EXPECT_TRUE(s.JeKonec());
  EXPECT_EQ(s.DejPocet(), 0);
}
